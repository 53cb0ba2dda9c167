/*
 * Fullscreen client: drives the host's borderless fullscreen from the
 * keyboard (F11, Esc, Ctrl+Shift+F, Ctrl+Enter) without letting the desktop
 * show through. Before each switch it paints the host window in the page's
 * colour and covers the page with a mask of the same colour; after it, it
 * restores the scroll position and fades the mask out. Outside the host it
 * falls back to the browser's document fullscreen on F11.
 */
(function () {
  'use strict';

  var DARK = '#1e1e1e';
  var LIGHT = '#ffffff';
  var COOL_DOWN_MS = 120;

  var isFS = false;
  var isToggling = false;
  var maskEl = null;

  function invoke(command, args) {
    var shell = window.__SHELL__;
    if (shell && shell.core && shell.core.invoke) return shell.core.invoke(command, args);
    throw new Error('Shell API 不可用');
  }

  function sleep(ms) {
    return new Promise(function (resolve) { setTimeout(resolve, ms); });
  }

  // A frame request made inside a frame callback: resolves once two frames
  // have been produced.
  function twoFrames() {
    return new Promise(function (resolve) {
      requestAnimationFrame(function () { requestAnimationFrame(function () { resolve(); }); });
    });
  }

  function usable(color) {
    return !!color && color !== 'rgba(0, 0, 0, 0)' && color !== 'transparent';
  }

  function getBgColor() {
    var root = document.documentElement;
    var theme = root.getAttribute('data-theme');
    if (theme === 'dark') return DARK;
    if (theme === 'light') return LIGHT;
    if (root.classList.contains('dark')) return DARK;
    try {
      var body = getComputedStyle(document.body).backgroundColor;
      if (usable(body)) return body;
    } catch (e) { /* no body yet */ }
    try {
      var html = getComputedStyle(root).backgroundColor;
      if (usable(html)) return html;
    } catch (e) { /* ignored */ }
    try {
      var style = getComputedStyle(root);
      var names = ['--background', '--bg-color', '--color-background', '--backgroundColor', '--main-bg'];
      for (var i = 0; i < names.length; i++) {
        var value = style.getPropertyValue(names[i]).trim();
        if (value) return value;
      }
    } catch (e) { /* ignored */ }
    return LIGHT;
  }

  // Hands the page colour to the host; never rejects.
  async function syncBgColor() {
    try {
      await invoke('prewarm_window', { color: getBgColor() });
    } catch (e) { /* the window keeps its previous background */ }
  }

  function ensureMask() {
    if (maskEl && document.documentElement.contains(maskEl)) return maskEl;
    maskEl = document.createElement('div');
    maskEl.id = 'sfs-mask';
    maskEl.setAttribute('aria-hidden', 'true');
    maskEl.style.cssText = 'position:fixed;top:0;left:0;width:100vw;height:100vh;' +
      'z-index:9999998;pointer-events:none;opacity:0;';
    document.documentElement.appendChild(maskEl);
    return maskEl;
  }

  function showMaskInstant() {
    var mask = ensureMask();
    mask.style.transition = 'none';
    mask.style.backgroundColor = getBgColor();
    mask.style.opacity = '1';
  }

  // Fades the mask out over `duration` ms; resolves on the opacity
  // transition's end or, should that never come, shortly after it is due.
  function hideMask(duration) {
    var d = duration === undefined ? 150 : duration;
    return new Promise(function (resolve) {
      var mask = maskEl;
      if (!mask) {
        resolve();
        return;
      }
      var timer = 0;
      function finish() {
        clearTimeout(timer);
        mask.removeEventListener('transitionend', onEnd);
        resolve();
      }
      function onEnd(event) {
        if (event.propertyName === 'opacity') finish();
      }
      mask.addEventListener('transitionend', onEnd);
      timer = setTimeout(finish, d + 50);
      mask.style.transition = 'opacity ' + d + 'ms ease-out';
      mask.style.opacity = '0';
    });
  }

  async function toggle() {
    if (isToggling) return;
    isToggling = true;
    try {
      var y = window.scrollY;
      await syncBgColor();
      showMaskInstant();
      await twoFrames();
      var next = !!(await invoke('toggle_fullscreen'));
      isFS = next;
      if (isFS) {
        document.body.classList.add('fsmode');
        // Realigns fixed elements after the viewport change, under the mask.
        window.scrollTo(0, 0);
        requestAnimationFrame(function () { window.scrollTo(0, y); });
      } else {
        document.body.classList.remove('fsmode');
      }
      await twoFrames();
      await hideMask(120);
      window.dispatchEvent(new CustomEvent('shell-fs-change', { detail: { isFS: isFS } }));
    } catch (err) {
      console.error('[SFS] 切换失败:', err);
      await hideMask(100);
    } finally {
      setTimeout(function () { isToggling = false; }, COOL_DOWN_MS);
    }
  }

  function exit() {
    if (!isFS) return Promise.resolve();
    return toggle();
  }

  function bindKeys() {
    document.addEventListener('keydown', function (event) {
      var key = event.key || '';
      var code = event.keyCode || event.which;
      if (key === 'F11' || code === 122) {
        event.preventDefault();
        event.stopPropagation();
        toggle();
      } else if ((key === 'Escape' || code === 27) && isFS) {
        event.preventDefault();
        exit();
      } else if (event.ctrlKey && event.shiftKey && key.toLowerCase() === 'f') {
        event.preventDefault();
        toggle();
      } else if (event.ctrlKey && (key === 'Enter' || code === 13)) {
        event.preventDefault();
        toggle();
      }
    }, true);
  }

  function watchThemeChange() {
    new MutationObserver(function (records) {
      records.forEach(function (record) {
        if (record.attributeName === 'data-theme' || record.attributeName === 'class') syncBgColor();
      });
    }).observe(document.documentElement, { attributes: true });
    if (!window.matchMedia) return;
    var query = window.matchMedia('(prefers-color-scheme: dark)');
    if (query.addEventListener) query.addEventListener('change', function () { syncBgColor(); });
    else if (query.addListener) query.addListener(function () { syncBgColor(); });
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  function ignoreRejection(result) {
    if (result && typeof result.catch === 'function') result.catch(function () {});
  }

  function enterDocumentFullscreen() {
    var root = document.documentElement;
    if (root.requestFullscreen) ignoreRejection(root.requestFullscreen());
    else if (root.webkitRequestFullscreen) root.webkitRequestFullscreen();
  }

  function leaveDocumentFullscreen() {
    if (document.exitFullscreen) ignoreRejection(document.exitFullscreen());
    else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
  }

  // Outside the host: F11 drives the browser's document fullscreen.
  function fallback() {
    document.addEventListener('keydown', function (event) {
      var key = event.key || '';
      var code = event.keyCode || event.which;
      if ((key === 'F11' || code === 122) && !event.ctrlKey && !event.shiftKey) {
        event.preventDefault();
        if (!fullscreenElement()) enterDocumentFullscreen();
        else leaveDocumentFullscreen();
      } else if ((key === 'Escape' || code === 27) && fullscreenElement()) {
        event.preventDefault();
        leaveDocumentFullscreen();
      }
    });
    document.addEventListener('fullscreenchange', function () {
      if (fullscreenElement()) document.body.classList.add('fsmode');
      else document.body.classList.remove('fsmode');
    });
  }

  async function init() {
    console.log('[SFS v6] 初始化...');
    try {
      await invoke('get_fullscreen_state');
    } catch (e) {
      console.warn('[SFS] 非 Shell 环境，降级为浏览器全屏');
      fallback();
      return;
    }
    bindKeys();
    watchThemeChange();
    await syncBgColor();
    await sleep(100);
    console.log('[SFS v6] 背景色预热完成');
    try {
      isFS = !!(await invoke('get_fullscreen_state'));
      if (isFS) document.body.classList.add('fsmode');
    } catch (e) { /* the flag stays false */ }
    ensureMask();
    window.shellToggleFullscreen = toggle;
    window.shellExitFullscreen = exit;
    window.getShellFullscreenState = function () { return isFS; };
    console.log('%c[SFS v6] Ready | 零SW_HIDE + 背景色遮罩 + UpdateWindow', 'color:#4CAF50;font-weight:bold');
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', init);
  else init();
})();
