// What the page does for the screen it is held on: the picture brought into view after the
// commands that change it, Enter taking a phone's keyboard from field to field in the narrow
// layouts, and the size of a device pixel, to which those layouts round the picture's width.

// The part of the page the user sees, in the coordinates of getBoundingClientRect: the visual
// viewport, which a phone's on-screen keyboard shortens, where the browser reports it.
function visibleRect() {
  const view = window.visualViewport;
  if (!view) return { left: 0, top: 0, width: innerWidth, height: innerHeight, scale: 1 };
  const { offsetLeft: left, offsetTop: top, width, height, scale } = view;
  return { left, top, width, height, scale };
}

// Scrolls the page by the least that shows the whole element; one in view does not move. Where
// the element is larger than the view, its top left is shown. A page the user has pinched to a
// magnification of their own is left where they put it.
export function bringIntoView(element) {
  const view = visibleRect();
  if (view.scale > 1.01) return;
  const shown = element.getBoundingClientRect();
  const along = (start, end, viewStart, viewLength) => {
    let by = 0;
    if (end > viewStart + viewLength) by = end - (viewStart + viewLength);
    if (start - by < viewStart) by = start - viewStart;
    // Layout rounds to fractions of a pixel: what is within half a pixel is in view.
    return Math.abs(by) < 0.5 ? 0 : by;
  };
  const left = along(shown.left, shown.right, view.left, view.width);
  const top = along(shown.top, shown.bottom, view.top, view.height);
  if (left !== 0 || top !== 0) window.scrollBy({ left, top, behavior: 'instant' });
}

// After a command has changed the picture it is brought into view, and again whenever the view
// changes afterwards (a phone's keyboard closing as the button took the focus, the browser's
// bars coming back) until the user does something next: then the page is theirs to scroll.
export function pictureKeeper(picture) {
  let watching = false;
  const again = () => bringIntoView(picture);
  const kUserActions = ['pointerdown', 'keydown', 'wheel', 'touchstart'];
  const stop = () => {
    if (!watching) return;
    watching = false;
    window.visualViewport?.removeEventListener('resize', again);
    window.removeEventListener('resize', again);
    for (const action of kUserActions) window.removeEventListener(action, stop, true);
  };
  return () => {
    bringIntoView(picture);
    if (watching) return;
    watching = true;
    window.visualViewport?.addEventListener('resize', again);
    window.addEventListener('resize', again);
    // Taken on the next action's way down, so that the press that made this call is not it.
    setTimeout(() => {
      if (!watching) return;
      for (const action of kUserActions) window.addEventListener(action, stop, true);
    }, 0);
  };
}

// In the narrow layouts a phone's Enter key ("next") moves to the next field in the tab order
// that takes typing, coming round from the last; the desktop layout keeps the window's own behaviour, where Enter
// in a field does nothing and no button is the default. `fields` are in their tab order.
export function enterMovesToNextField(fields, desktopLayout) {
  fields.forEach((field, i) => {
    field.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing || desktopLayout.matches) return;
      if (event.shiftKey || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      // A locked limit is passed over: it takes nothing typed.
      for (let step = 1; step <= fields.length; ++step) {
        const next = fields[(i + step) % fields.length];
        if (!next.readOnly || step === fields.length) {
          next.focus();
          return;
        }
      }
    });
  });
}

// One device pixel in CSS pixels, kept up to date as the page moves to a screen of another
// density or is zoomed (the page's head sets it first, before the first paint).
export function setDevicePixel() {
  const pixel = `${1 / (window.devicePixelRatio || 1)}px`;
  document.documentElement.style.setProperty('--device-pixel', pixel);
}
