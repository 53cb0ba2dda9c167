// The WebView2 transport of the script bridge: gives the page interface
// script the message-handler shape it posts to (postMessage answering a
// promise of the reply text) over WebView2's web messages. Each call
// carries a number; the host answers {id, text} exactly once per call.
(function () {
  'use strict';
  if (!window.chrome || !window.chrome.webview) return;
  const webview = window.chrome.webview;
  const pending = new Map();
  let next = 1;
  webview.addEventListener('message', function (event) {
    const answer = event.data;
    if (!answer || typeof answer.id !== 'number') return;
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    call.resolve(answer.text);
  });
  const handler = {
    postMessage: function (message) {
      return new Promise(function (resolve, reject) {
        const id = next++;
        pending.set(id, { resolve: resolve, reject: reject });
        try {
          webview.postMessage(Object.assign({ id: id }, message));
        } catch (error) {
          pending.delete(id);
          reject(error);
        }
      });
    }
  };
  const handlers = {};
  handlers['__HANDLER_NAME__'] = handler;
  Object.defineProperty(window, 'webkit', {
    value: Object.freeze({ messageHandlers: Object.freeze(handlers) }),
    configurable: false,
    enumerable: false,
    writable: false
  });
})();
