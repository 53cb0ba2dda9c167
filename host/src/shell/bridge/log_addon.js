// The logging add-on: adds __SHELL__.log when the page interface exists.
// Its writing functions call the command "log"; listeners only listen.
(function () {
  'use strict';
  const shell = window.__SHELL__;
  if (!shell || shell.log) return;

  const LogLevel = Object.freeze({ Trace: 1, Debug: 2, Info: 3, Warn: 4, Error: 5 });

  function callerLocation() {
    const lines = (new Error().stack || '').split('\n');
    return lines.length > 3 ? lines[3].trim() : undefined;
  }

  function write(level) {
    return function (message, options) {
      return shell.core.invoke('plugin:log|log', {
        level: level,
        message: String(message),
        location: callerLocation(),
        file: options && options.file,
        line: options && options.line,
        keyValues: options && options.keyValues,
      });
    };
  }

  function attachLogger(fn) {
    return shell.event.listen('log://log', function (event) { fn(event.payload); });
  }

  function attachConsole() {
    return attachLogger(function (record) {
      const print = [null, console.log, console.debug, console.info, console.warn, console.error][record.level] || console.log;
      print.call(console, record.message);
    });
  }

  shell.log = Object.freeze({
    LogLevel: LogLevel,
    attachConsole: attachConsole,
    attachLogger: attachLogger,
    trace: write(LogLevel.Trace),
    debug: write(LogLevel.Debug),
    info: write(LogLevel.Info),
    warn: write(LogLevel.Warn),
    error: write(LogLevel.Error),
  });
})();
