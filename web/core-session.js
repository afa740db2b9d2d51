// The binding to the compiled core (pramik-core.js and its WebAssembly): loads it and opens the
// page's session with it, which holds the picture and carries out "Kreslení" and "Mazání". Every
// arithmetic fault is caught on the C++ side and comes back as text, never as an exception.

// The core's compiled module. The page's head started its fetch and compilation as the page
// began to load (pramik.html); where that script could not run (a site whose security policy
// allows no script inside the page), they start here.
function compiledCore() {
  if (window.pramikCoreModule) return window.pramikCoreModule;
  if (typeof WebAssembly !== 'object') return null;
  const url = 'pramik-core.wasm';
  const streamed = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch(url))
    : Promise.reject(new Error('no streaming compilation'));
  return streamed.catch(() =>
    fetch(url)
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then((bytes) => WebAssembly.compile(bytes)),
  );
}

// Resolves with the loaded core, or rejects when the browser could not load or start it: the
// script missing, WebAssembly blocked or unavailable, or the module failing to compile. Here the
// compiled module is only instantiated.
export function loadCore() {
  return new Promise((resolve, reject) => {
    const compiled = typeof createPramikCore === 'function' ? compiledCore() : null;
    if (!compiled) {
      reject(new Error('the core is not available'));
      return;
    }
    createPramikCore({
      instantiateWasm(imports, receiveInstance) {
        compiled
          .then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receiveInstance(instance))
          .catch(reject);
        return {};
      },
      // The core aborts when its module cannot be started.
      onAbort: (what) => reject(new Error(`the core aborted: ${what}`)),
    }).then(resolve, reject);
  });
}

// The page's session with the core: the picture and its two commands, the pixels for the
// canvas element, the picture's description and the application title rule.
export class CoreSession {
  constructor(core, devicePixelRatio) {
    this.core = core;
    this.session = new core.PageSession(devicePixelRatio);
  }

  applicationTitle(fileName) {
    return this.core.applicationTitle(fileName);
  }

  // { kind: 'drawn' | 'invalid' | 'fault', message, focus: the role of the field to focus or -1 }
  draw(texts) {
    return this.session.draw(...texts);
  }

  erase() {
    this.session.erase();
  }

  // Makes the picture again at another ratio, with everything drawn on it since the last erase;
  // true when that gave another bitmap.
  setDevicePixelRatio(devicePixelRatio) {
    return this.session.setDevicePixelRatio(devicePixelRatio);
  }

  // What is announced after each command, without moving the focus: the line just drawn, the new
  // input, the erase.
  drawnAnnouncement() {
    return this.session.announcement();
  }

  newInputAnnouncement() {
    return this.core.announceNewInput();
  }

  erasedAnnouncement() {
    return this.core.announceErased();
  }

  visible() {
    return this.session.visible();
  }

  // The picture's size in device pixels.
  width() {
    return this.session.width();
  }

  height() {
    return this.session.height();
  }

  // The bitmap, once made: { width, height, rgba } with a view into the core's memory that is
  // valid until the next call into the core. Null before the first command that makes it.
  bitmap() {
    if (!this.session.hasBitmap()) return null;
    return {
      width: this.session.bitmapWidth(),
      height: this.session.bitmapHeight(),
      rgba: this.session.rgba(),
    };
  }

  description() {
    return this.session.description();
  }
}
