// The page interface of the script bridge: defines window.__SHELL__ before
// the page's own scripts run. Injected into main-frame documents of the
// application's origin only. The token below is replaced by the host with
// a per-process value that the host's message handler checks.
(function () {
  'use strict';
  if (window.__SHELL__) return;

  const TOKEN = '__BRIDGE_TOKEN__';
  const HANDLER = 'lumarocBridge';

  // --- transport: one promise per call, answers in any order ------------
  const held = [];
  let mockHandler = null;

  function channel() {
    const handlers = window.webkit && window.webkit.messageHandlers;
    return handlers ? handlers[HANDLER] : undefined;
  }

  function release() {
    if (!channel()) return false;
    while (held.length) held.shift()();
    return true;
  }

  function pollUntilReady() {
    if (!release()) setTimeout(pollUntilReady, 10);
  }

  function asErrorText(error) {
    if (typeof error === 'string') return error;
    return String((error && error.message) || error);
  }

  // Mirrors the host's limits, so that an oversized call is refused here
  // without being copied across.
  const MAX_ARGS_BYTES = 8 * 1024 * 1024;
  const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?:^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/;

  // What in `value` JSON cannot carry faithfully, or null.
  function unsendable(key, value) {
    if (LONE_SURROGATE.test(key)) return 'a key with a lone surrogate';
    switch (typeof value) {
      case 'function': return 'a function';
      case 'symbol': return 'a symbol';
      case 'bigint': return 'a BigInt';
      case 'string': return LONE_SURROGATE.test(value) ? 'a string with a lone surrogate' : null;
      case 'object':
        if (value === null) return null;
        if (value === window || (typeof Window === 'function' && value instanceof Window)) return 'a window';
        if (typeof Node === 'function' && value instanceof Node) return 'a DOM node';
        if (typeof value.then === 'function') return 'a promise';
        return null;
      default:
        return null;
    }
  }

  // The arguments as JSON text: {text} or {error} with the reason.
  function serialize(args) {
    let problem = null;
    let text;
    try {
      text = JSON.stringify(args, function (key, value) {
        if (problem === null) problem = unsendable(key, value);
        return problem === null ? value : undefined;
      });
    } catch (error) {
      if (problem === null) problem = error instanceof RangeError ? 'nesting too deep' : 'a cycle';
    }
    if (problem !== null) return { error: 'invalid invoke: the arguments hold ' + problem + ', which JSON cannot carry' };
    if (text === undefined) text = '{}';
    if (text.length > MAX_ARGS_BYTES) return { error: 'invalid invoke: the arguments are larger than 8 MiB' };
    return { text: text };
  }

  function post(cmd, args) {
    const sent = serialize(args);
    if (sent.error !== undefined) return Promise.reject(sent.error);
    return channel().postMessage({ token: TOKEN, cmd: cmd, args: sent.text }).then(function (text) {
      const answer = JSON.parse(text);
      if (answer.ok) return answer.value;
      throw answer.error;
    }, function (error) { throw asErrorText(error); });
  }

  function invoke(cmd, args, _options) {
    if (args === undefined || args === null) args = {};
    if (mockHandler) {
      const handler = mockHandler;
      return new Promise(function (resolve) { resolve(handler(cmd, args)); });
    }
    return new Promise(function (resolve, reject) {
      const send = function () { post(cmd, args).then(resolve, reject); };
      if (held.length === 0 && channel()) send();
      else {
        held.push(send);
        if (held.length === 1) pollUntilReady();
      }
    });
  }

  // Callbacks the host calls back by number (event listeners).
  const callbacks = new Map();
  let nextCallback = 1;
  function transformCallback(callback, once) {
    const id = nextCallback++;
    callbacks.set(id, function (value) {
      if (once) callbacks.delete(id);
      if (callback) callback(value);
    });
    return id;
  }
  function unregisterCallback(id) { callbacks.delete(id); }
  Object.defineProperty(window, '__SHELL_DELIVER__', {
    value: function (id, value) {
      const callback = callbacks.get(id);
      if (callback) callback(value);
    },
  });

  class Resource {
    constructor(rid) { this.rid = rid; }
    close() { return invoke('plugin:resources|close', { rid: this.rid }); }
  }

  const core = Object.freeze({ invoke: invoke, transformCallback: transformCallback, Resource: Resource });

  // --- dpi ------------------------------------------------------------
  class LogicalSize {
    constructor(width, height) { this.type = 'Logical'; this.width = width; this.height = height; }
    toPhysical(scale) { return new PhysicalSize(this.width * scale, this.height * scale); }
  }
  class PhysicalSize {
    constructor(width, height) { this.type = 'Physical'; this.width = width; this.height = height; }
    toLogical(scale) { return new LogicalSize(this.width / scale, this.height / scale); }
  }
  class LogicalPosition {
    constructor(x, y) { this.type = 'Logical'; this.x = x; this.y = y; }
    toPhysical(scale) { return new PhysicalPosition(this.x * scale, this.y * scale); }
  }
  class PhysicalPosition {
    constructor(x, y) { this.type = 'Physical'; this.x = x; this.y = y; }
    toLogical(scale) { return new LogicalPosition(this.x / scale, this.y / scale); }
  }
  const dpi = Object.freeze({ LogicalSize, PhysicalSize, LogicalPosition, PhysicalPosition });
  const toSize = (s) => new PhysicalSize(s.width, s.height);
  const toPosition = (p) => new PhysicalPosition(p.x, p.y);
  const toMonitor = (m) => m && Object.assign({}, m, {
    size: toSize(m.size), position: toPosition(m.position),
    workArea: { size: toSize(m.workArea.size), position: toPosition(m.workArea.position) },
  });

  // --- events ---------------------------------------------------------
  function listen(event, handler, options) {
    const target = (options && options.target) || { kind: 'Any' };
    const id = transformCallback(handler);
    return invoke('plugin:event|listen', { event: event, target: target, handler: id }).then(function (eventId) {
      return function () {
        unregisterCallback(id);
        return invoke('plugin:event|unlisten', { event: event, eventId: eventId });
      };
    });
  }
  function once(event, handler, options) {
    let unlisten;
    const p = listen(event, function (e) {
      if (unlisten) unlisten(); else p.then(function (u) { u(); });
      handler(e);
    }, options);
    return p.then(function (u) { unlisten = u; return u; });
  }
  function emit(event, payload) { return invoke('plugin:event|emit', { event: event, payload: payload }); }
  function emitTo(target, event, payload) {
    if (typeof target === 'string') target = { kind: 'AnyLabel', label: target };
    return invoke('plugin:event|emit_to', { target: target, event: event, payload: payload });
  }
  const event = Object.freeze({ listen, once, emit, emitTo });

  // --- app ------------------------------------------------------------
  const app = Object.freeze({
    getVersion: () => invoke('plugin:app|version'),
    getName: () => invoke('plugin:app|name'),
    getIdentifier: () => invoke('plugin:app|identifier'),
    getShellVersion: () => invoke('plugin:app|shell_version'),
    getBundleType: () => invoke('plugin:app|bundle_type'),
    onEvent: function (name, handler) {
      const id = transformCallback(handler);
      return invoke('plugin:app|register_listener', { event: name, handler: id }).then(function () {
        return function () {
          unregisterCallback(id);
          return invoke('plugin:app|remove_listener', { event: name, id: id });
        };
      });
    },
  });

  // --- windows and web views -------------------------------------------
  const LABEL = 'main';
  class Window {
    constructor(label) { this.label = label; }
    _call(name, extra) { return invoke('plugin:window|' + name, Object.assign({ label: this.label }, extra)); }
    scaleFactor() { return this._call('scale_factor'); }
    innerPosition() { return this._call('inner_position').then(toPosition); }
    outerPosition() { return this._call('outer_position').then(toPosition); }
    innerSize() { return this._call('inner_size').then(toSize); }
    outerSize() { return this._call('outer_size').then(toSize); }
    isFullscreen() { return this._call('is_fullscreen'); }
    isMinimized() { return this._call('is_minimized'); }
    isMaximized() { return this._call('is_maximized'); }
    isFocused() { return this._call('is_focused'); }
    isDecorated() { return this._call('is_decorated'); }
    isResizable() { return this._call('is_resizable'); }
    isMaximizable() { return this._call('is_maximizable'); }
    isMinimizable() { return this._call('is_minimizable'); }
    isClosable() { return this._call('is_closable'); }
    isVisible() { return this._call('is_visible'); }
    isEnabled() { return this._call('is_enabled'); }
    isAlwaysOnTop() { return this._call('is_always_on_top'); }
    title() { return this._call('title'); }
    theme() { return this._call('theme'); }
    toggleMaximize() { return this._call('internal_toggle_maximize'); }
    setFullscreen(value) { return this._call('set_fullscreen', { value: value }); }
    setSimpleFullscreen(value) { return this._call('set_simple_fullscreen', { value: value }); }
    setBackgroundColor(color) { return this._call('set_background_color', { color: color }); }
    // Calls the grant may refuse; they reach the host like any other.
    setSize(size) { return this._call('set_size', { value: size }); }
    setPosition(position) { return this._call('set_position', { value: position }); }
    setTitle(title) { return this._call('set_title', { value: title }); }
    setDecorations(value) { return this._call('set_decorations', { value: value }); }
    show() { return this._call('show'); }
    hide() { return this._call('hide'); }
    close() { return this._call('close'); }
    minimize() { return this._call('minimize'); }
    maximize() { return this._call('maximize'); }
    unmaximize() { return this._call('unmaximize'); }
    listen(name, handler) { return listen(name, handler, { target: { kind: 'Window', label: this.label } }); }
    once(name, handler) { return once(name, handler, { target: { kind: 'Window', label: this.label } }); }
    emit(name, payload) { return emit(name, payload); }
    emitTo(target, name, payload) { return emitTo(target, name, payload); }
  }
  const currentMonitor = () => invoke('plugin:window|current_monitor', { label: LABEL }).then(toMonitor);
  const window_ = Object.freeze({
    Window,
    getCurrentWindow: () => new Window(LABEL),
    getAllWindows: () => invoke('plugin:window|get_all_windows').then((labels) => labels.map((l) => new Window(l))),
    currentMonitor,
    primaryMonitor: () => invoke('plugin:window|primary_monitor', { label: LABEL }).then(toMonitor),
    monitorFromPoint: (x, y) => invoke('plugin:window|monitor_from_point', { label: LABEL, x: x, y: y }).then(toMonitor),
    availableMonitors: () => invoke('plugin:window|available_monitors', { label: LABEL }).then((ms) => ms.map(toMonitor)),
    cursorPosition: () => invoke('plugin:window|cursor_position', { label: LABEL }).then(toPosition),
  });

  class Webview {
    constructor(window, label) { this.window = window; this.label = label; }
    _call(name, extra) { return invoke('plugin:webview|' + name, Object.assign({ label: this.label }, extra)); }
    position() { return this._call('webview_position').then(toPosition); }
    size() { return this._call('webview_size').then(toSize); }
    toggleDevtools() { return this._call('internal_toggle_devtools'); }
    listen(name, handler) { return listen(name, handler, { target: { kind: 'Webview', label: this.label } }); }
    emit(name, payload) { return emit(name, payload); }
  }
  const webview = Object.freeze({
    Webview,
    getCurrentWebview: () => new Webview(new Window(LABEL), LABEL),
    getAllWebviews: () => invoke('plugin:webview|get_all_webviews').then(
      (list) => list.map((w) => new Webview(new Window(w.windowLabel), w.label))),
  });

  class WebviewWindow extends Window {
    position() { return invoke('plugin:webview|webview_position', { label: this.label }).then(toPosition); }
    size() { return invoke('plugin:webview|webview_size', { label: this.label }).then(toSize); }
    toggleDevtools() { return invoke('plugin:webview|internal_toggle_devtools', { label: this.label }); }
  }
  const webviewWindow = Object.freeze({
    WebviewWindow,
    getCurrentWebviewWindow: () => new WebviewWindow(LABEL),
    getAllWebviewWindows: () => invoke('plugin:window|get_all_windows').then(
      (labels) => labels.map((l) => new WebviewWindow(l))),
  });

  // --- paths ----------------------------------------------------------
  const dir = (name) => () => invoke('plugin:path|resolve_directory', { directory: name });
  const path = Object.freeze({
    sep: () => '/',
    delimiter: () => ':',
    basename: (p, ext) => invoke('plugin:path|basename', { path: p, ext: ext }),
    dirname: (p) => invoke('plugin:path|dirname', { path: p }),
    extname: (p) => invoke('plugin:path|extname', { path: p }),
    isAbsolute: (p) => invoke('plugin:path|is_absolute', { path: p }),
    join: (...paths) => invoke('plugin:path|join', { paths: paths }),
    normalize: (p) => invoke('plugin:path|normalize', { path: p }),
    resolve: (...paths) => invoke('plugin:path|resolve', { paths: paths }),
    resolveDirectory: (name, p) => invoke('plugin:path|resolve_directory', { directory: name, path: p }),
    homeDir: dir('home'), cacheDir: dir('cache'), configDir: dir('config'), dataDir: dir('data'),
    tempDir: dir('temp'), appCacheDir: dir('appCache'), appConfigDir: dir('appConfig'),
    appDataDir: dir('appData'), resourceDir: dir('resource'),
  });

  // --- images, menus, tray icons: present, answered by the host ----------
  class Image extends Resource {
    static new(rgba, width, height) { return invoke('plugin:image|new', { rgba: rgba, width: width, height: height }).then((rid) => new Image(rid)); }
    static fromBytes(bytes) { return invoke('plugin:image|from_bytes', { bytes: Array.from(bytes) }).then((rid) => new Image(rid)); }
    static fromPath(p) { return invoke('plugin:image|from_path', { path: p }).then((rid) => new Image(rid)); }
    rgba() { return invoke('plugin:image|rgba', { rid: this.rid }); }
    size() { return invoke('plugin:image|size', { rid: this.rid }); }
  }
  const image = Object.freeze({ Image });

  class Menu extends Resource {
    static new(options) { return invoke('plugin:menu|new', { kind: 'Menu', options: options || {} }).then((rid) => new Menu(rid)); }
    static default() { return invoke('plugin:menu|create_default').then((rid) => new Menu(rid)); }
    append(items) { return invoke('plugin:menu|append', { rid: this.rid, kind: 'Menu', items: items }); }
    items() { return invoke('plugin:menu|items', { rid: this.rid, kind: 'Menu' }); }
    popup(at) { return invoke('plugin:menu|popup', { rid: this.rid, kind: 'Menu', at: at }); }
    setAsAppMenu() { return invoke('plugin:menu|set_as_app_menu', { rid: this.rid }); }
    setAsWindowMenu() { return invoke('plugin:menu|set_as_window_menu', { rid: this.rid }); }
  }
  const menu = Object.freeze({ Menu });

  class TrayIcon extends Resource {
    constructor(rid, id) { super(rid); this.id = id; }
    static new(options) { return invoke('plugin:tray|new', { options: options || {} }).then((r) => new TrayIcon(r[0], r[1])); }
    static getById(id) { return invoke('plugin:tray|get_by_id', { id: id }).then((rid) => rid && new TrayIcon(rid, id)); }
    static removeById(id) { return invoke('plugin:tray|remove_by_id', { id: id }); }
    setTooltip(text) { return invoke('plugin:tray|set_tooltip', { rid: this.rid, tooltip: text }); }
    setVisible(visible) { return invoke('plugin:tray|set_visible', { rid: this.rid, visible: visible }); }
  }
  const tray = Object.freeze({ TrayIcon });

  // --- mocks: let a page's own tests answer invoke() locally --------------
  const mocks = Object.freeze({
    mockIPC: function (handler) { mockHandler = handler; },
    clearMocks: function () { mockHandler = null; },
  });

  Object.defineProperty(window, '__SHELL__', {
    value: {
      app: app, core: core, dpi: dpi, event: event, image: image, menu: menu, mocks: mocks, path: path,
      tray: tray, webview: webview, webviewWindow: webviewWindow, window: window_,
    },
    enumerable: true,
  });
})();
