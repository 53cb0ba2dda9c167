#!/bin/sh
# postinst and postrm of the lumaroc package: refresh the icon cache and the
# desktop database after the package's files have come or gone. Where the
# packages that own these caches are installed (hicolor-icon-theme,
# desktop-file-utils), their dpkg file triggers refresh them and this does
# nothing; it runs a tool itself only where the tool is present without that
# package.
set -e

case "$1" in
  configure|abort-upgrade|abort-deconfigure|abort-remove|remove|purge) ;;
  *) exit 0 ;;
esac

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

if ! installed hicolor-icon-theme && command -v gtk-update-icon-cache >/dev/null 2>&1 \
    && [ -d /usr/share/icons/hicolor ]; then
  gtk-update-icon-cache --force --quiet /usr/share/icons/hicolor || true
fi
if ! installed desktop-file-utils && command -v update-desktop-database >/dev/null 2>&1 \
    && [ -d /usr/share/applications ]; then
  update-desktop-database --quiet /usr/share/applications || true
fi

exit 0
