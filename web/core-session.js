// The binding to the compiled core (pramik-core.js and its WebAssembly): loads it and opens the
// page's session with it, which holds the picture and carries out "Kreslení" and "Mazání". Every
// arithmetic fault is caught on the C++ side and comes back as text, never as an exception.
import createPramikCore from './pramik-core.js';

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

// Resolves with the loaded core, or rejects when the browser could not load or start it:
// WebAssembly blocked or unavailable, its file missing, or the module failing to compile. Here
// the compiled module is only instantiated.
export function loadCore() {
  return new Promise((resolve, reject) => {
    const compiled = compiledCore();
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

// Bytes cross into the core in memory the core allocates, freed once the call has returned;
// texts as UTF-8, the fields' with their length (so that a NUL in a field reaches the core as
// part of its text), others with a terminating zero.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function withBytes(core, buffers, call) {
  const pointers = buffers.map((bytes) => {
    const pointer = core._malloc(bytes.length);
    // The memory may have grown with the allocation: its view is taken again.
    core.HEAPU8.set(bytes, pointer);
    return pointer;
  });
  try {
    return call(...pointers);
  } finally {
    for (const pointer of pointers) core._free(pointer);
  }
}

function withTexts(core, texts, call) {
  return withBytes(core, texts.map((text) => encoder.encode(`${text}\0`)), call);
}

function textAt(core, pointer) {
  const memory = core.HEAPU8;
  const end = memory.indexOf(0, pointer);
  return decoder.decode(memory.subarray(pointer, end));
}

const kDrawKinds = ['drawn', 'invalid', 'fault'];

// A glyph table that could not be fetched, or came damaged: the start-up notice names its file.
export class GlyphTableError extends Error {
  constructor(file, why) {
    super(`${file}: ${why}`);
    this.file = file;
  }
}

// The served glyph table of a pixel height the core does not carry.
const glyphTableFile = (height) => `pramik-glyphs-${height}.bin`;

// The page's session with the core: the picture and its two commands, the pixels for the
// canvas element, the picture's description and the application title rule.
export class CoreSession {
  constructor(core, devicePixelRatio) {
    this.core = core;
    this.session = core._pramik_session_create(devicePixelRatio);
    // The glyph tables being fetched, by pixel height.
    this.glyphTables = new Map();
  }

  // Makes sure the core has the glyph tables a picture at this ratio writes its texts with: those
  // of text scale 1 are built in; of the others, the two the ratio needs are fetched, each once,
  // the first time a screen or a zoom needs it. Rejects when one could not be fetched or was not
  // whole.
  prepareFor(devicePixelRatio) {
    const heights = new Set(
      [0, 1].map((font) => this.core._pramik_missing_glyph_pixel_height(devicePixelRatio, font)),
    );
    heights.delete(0);
    return Promise.all([...heights].map((height) => this.glyphTable(height)));
  }

  glyphTable(height) {
    const { core } = this;
    if (!this.glyphTables.has(height)) {
      const file = glyphTableFile(height);
      const adding = fetch(file)
        .then(
          (response) =>
            response.ok ? response.arrayBuffer() : Promise.reject(new GlyphTableError(file, response.status)),
          (error) => Promise.reject(new GlyphTableError(file, error)),
        )
        .then((buffer) => {
          const bytes = new Uint8Array(buffer);
          const added = withBytes(core, [bytes], (pointer) =>
            core._pramik_add_glyph_tables(pointer, bytes.length, height),
          );
          if (!added) throw new GlyphTableError(file, 'damaged');
        });
      // A failure is not kept: the next need fetches the table again.
      adding.catch(() => this.glyphTables.delete(height));
      this.glyphTables.set(height, adding);
    }
    return this.glyphTables.get(height);
  }

  // Fetches the glyph tables the session has fetched once more, for the page's service worker to
  // keep: those fetched before it took the page over did not pass through it. They come from the
  // browser's HTTP cache, where the first fetch left them, not from the server again.
  fetchGlyphTablesAgain() {
    for (const height of this.glyphTables.keys()) {
      fetch(glyphTableFile(height), { cache: 'force-cache' }).catch(() => {});
    }
  }

  applicationTitle(fileName) {
    return withTexts(this.core, [fileName], (path) =>
      textAt(this.core, this.core._pramik_application_title(path)),
    );
  }

  // { kind: 'drawn' | 'invalid' | 'fault', message, focus: the role of the field to focus or -1 }
  draw(texts) {
    const { core } = this;
    const encoded = texts.map((text) => encoder.encode(text));
    return withBytes(core, encoded, (...pointers) => {
      const fields = pointers.flatMap((pointer, i) => [pointer, encoded[i].length]);
      const result = core._pramik_session_draw(this.session, ...fields) / 4;
      const words = core.HEAP32;
      return {
        kind: kDrawKinds[words[result]],
        focus: words[result + 1],
        message: textAt(core, core.HEAPU32[result + 2]),
      };
    });
  }

  erase() {
    this.core._pramik_session_erase(this.session);
  }

  // Makes the picture again at another ratio, with everything drawn on it since the last erase;
  // true when that gave another bitmap.
  setDevicePixelRatio(devicePixelRatio) {
    return this.core._pramik_session_set_device_pixel_ratio(this.session, devicePixelRatio) !== 0;
  }

  // What is announced after each command, without moving the focus: the line just drawn, the new
  // input, the erase.
  drawnAnnouncement() {
    return textAt(this.core, this.core._pramik_session_announcement(this.session));
  }

  newInputAnnouncement() {
    return textAt(this.core, this.core._pramik_announce_new_input());
  }

  erasedAnnouncement() {
    return textAt(this.core, this.core._pramik_announce_erased());
  }

  visible() {
    return this.core._pramik_session_visible(this.session) !== 0;
  }

  // The picture's size in device pixels.
  width() {
    return this.core._pramik_session_width(this.session);
  }

  height() {
    return this.core._pramik_session_height(this.session);
  }

  // The bitmap, once made: { width, height, rgba } with a view into the core's memory that is
  // valid until the next call into the core. Null before the first command that makes it.
  bitmap() {
    const { core, session } = this;
    const width = core._pramik_session_bitmap_width(session);
    const height = core._pramik_session_bitmap_height(session);
    if (width === 0 || height === 0) return null;
    const rgba = core._pramik_session_rgba(session);
    return { width, height, rgba: core.HEAPU8.subarray(rgba, rgba + width * height * 4) };
  }

  description() {
    return textAt(this.core, this.core._pramik_session_description(this.session));
  }

  // The table of values: { headings: [...], rows: [[...], ...] }.
  table() {
    const [headings, ...rows] = textAt(this.core, this.core._pramik_session_table(this.session))
      .split('\n')
      .filter((line) => line !== '')
      .map((line) => line.split('\t'));
    return { headings, rows };
  }

  // The table as tab-separated text, the headings first, for the clipboard.
  tableText() {
    return textAt(this.core, this.core._pramik_session_table(this.session));
  }

  // The link to what is drawn since the last full erase: { fragment, message } with the fragment
  // without its '#' (empty when nothing is drawn) and a message when the link leaves something
  // out, or { fragment: null, message } when it cannot be written.
  writeLink() {
    const { core, session } = this;
    const written = core._pramik_session_write_link(session) !== 0;
    return {
      fragment: written ? textAt(core, core._pramik_session_link_fragment(session)) : null,
      message: textAt(core, core._pramik_session_link_message(session)),
    };
  }

  // The steps of the fragment of the page's address (without its '#'): { steps } with, for each,
  // whether "Nové zadání" comes first and the six texts it types by role (null where it types
  // none), or { message } when the fragment is no link.
  readLink(fragment) {
    const { core } = this;
    const bytes = encoder.encode(fragment);
    const count = withBytes(core, [bytes], (pointer) => core._pramik_link_read(pointer, bytes.length));
    if (count < 0) return { message: textAt(core, core._pramik_link_message()) };
    const steps = [];
    for (let index = 0; index < count; index += 1) {
      const flags = core._pramik_link_step(index);
      const typed = [true, true, flags & 2, flags & 2, flags & 4, flags & 4];
      const texts = typed.map((given, role) => {
        if (!given) return null;
        const sized = core._pramik_link_text(index, role) / 4;
        const pointer = core.HEAPU32[sized];
        const length = core.HEAPU32[sized + 1];
        return decoder.decode(core.HEAPU8.subarray(pointer, pointer + length));
      });
      steps.push({ newInput: (flags & 1) !== 0, texts });
    }
    return { steps };
  }

  // The printed page at a ratio: { picture: { width, height, rgba } or null when the picture is
  // hidden, description }, the pixels a view into the core's memory valid until the next call.
  printedPage(ratio) {
    const { core, session } = this;
    const shown = core._pramik_session_print(session, ratio) !== 0;
    const description = textAt(core, core._pramik_session_print_description(session));
    if (!shown) return { picture: null, description };
    const width = core._pramik_session_print_width(session);
    const height = core._pramik_session_print_height(session);
    const rgba = core._pramik_session_print_rgba(session);
    return { picture: { width, height, rgba: core.HEAPU8.subarray(rgba, rgba + width * height * 4) }, description };
  }

  // The picture as an SVG file's text, as pramik-plot writes it.
  svg() {
    return textAt(this.core, this.core._pramik_session_svg(this.session));
  }
}
