#include "platform/saisie.hpp"

namespace sorvenia::saisie {

const char* const kMonde = "sorvenia-saisie";
const char* const kMessageChamp = "sorvenia-champ";

// Fields count while their text differs from their default (a sent form is usually cleared
// or left); an editable area while its text differs from what it held before the first
// keystroke. Same-origin frames are asked through their own copy of this script.
const char* const kSuivi = R"JS((() => {
  const saisis = new Set();
  const avant = new WeakMap();
  const textes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);
  const cible = (e) => { const p = e.composedPath(); return p.length ? p[0] : e.target; };
  addEventListener('beforeinput', (e) => {
    const c = cible(e);
    if (e.isTrusted && c instanceof Element && c.isContentEditable && !avant.has(c)) avant.set(c, c.textContent);
  }, true);
  let annonce = false;
  addEventListener('focusin', (e) => {
    const c = cible(e);
    if (annonce || !(c instanceof Element)) return;
    if (c.isContentEditable || c.localName === 'textarea' || (c.localName === 'input' && textes.has(c.type))) {
      annonce = true;
      try { webkit.messageHandlers['sorvenia-champ'].postMessage(''); } catch (x) {}
    }
  }, true);
  addEventListener('input', (e) => {
    const c = cible(e);
    if (!e.isTrusted || !(c instanceof Element)) return;
    if (saisis.size >= 64) for (const s of saisis) if (!s.isConnected) saisis.delete(s);
    saisis.add(c);
  }, true);
  const ici = () => {
    for (const c of saisis) {
      if (!c.isConnected) { saisis.delete(c); continue; }
      if (c.localName === 'textarea' || (c.localName === 'input' && textes.has(c.type))) {
        if (c.value !== c.defaultValue) return true;
      } else if (c.isContentEditable) {
        if (!avant.has(c) || c.textContent !== avant.get(c)) return true;
      }
    }
    return false;
  };
  globalThis.sorvenia_saisie = () => {
    if (ici()) return true;
    for (let i = 0; i < frames.length; ++i) {
      try {
        const f = frames[i].sorvenia_saisie;
        if (typeof f === 'function' && f()) return true;
      } catch (e) {}  // another origin: not ours to read
    }
    return false;
  };
})();)JS";

const char* const kQuestion =
    "typeof sorvenia_saisie === 'function' ? sorvenia_saisie() === true : false";

}  // namespace sorvenia::saisie
