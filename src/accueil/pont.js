// What the three pages share: the bridge to the browser, the colours and settings it sends,
// and small helpers that build the page from text without ever reading it as HTML.
(function () {
  var pont = window.chrome && window.chrome.webview;
  var ecouteurs = [];

  // `enfants`: nodes or strings (strings become text nodes).
  function el(tag, proprietes, enfants) {
    var n = document.createElement(tag);
    var p = proprietes || {};
    Object.keys(p).forEach(function (k) {
      var v = p[k];
      if (v === undefined || v === null || v === false) return;
      if (k === "classe") n.className = v;
      else if (k === "texte") n.textContent = v;
      else if (k.slice(0, 2) === "on") n.addEventListener(k.slice(2), v);
      else n.setAttribute(k, v === true ? "" : String(v));
    });
    (enfants || []).forEach(function (e) {
      if (e === null || e === undefined) return;
      n.appendChild(typeof e === "string" ? document.createTextNode(e) : e);
    });
    return n;
  }

  // Only ordinary web addresses become links; anything else (a "javascript:" address in a
  // list that came from elsewhere, say) is opened by the browser as typed text instead.
  function lienSur(adresse) {
    return typeof adresse === "string" && /^https?:\/\/[^\s]+$/i.test(adresse.trim()) ? adresse.trim() : null;
  }

  function hote(adresse) {
    // After any "user@", a bracketed IPv6 address whole.
    var m = /^[a-z][a-z0-9+.-]*:\/\/(?:[^\/?#@]*@)?(\[[^\]\/?#]*\]|[^\/?#:]+)/i.exec(String(adresse || ""));
    return m ? m[1].replace(/^www\./i, "") : String(adresse || "");
  }

  function appliquer(m) {
    var c = m.couleurs || {};
    var triplet = /^\d{1,3}, \d{1,3}, \d{1,3}$/;
    var racine = document.documentElement;
    if (triplet.test(c.acc || "")) racine.style.setProperty("--acc", c.acc);
    if (triplet.test(c.hi || "")) racine.style.setProperty("--hi", c.hi);
    if (triplet.test(c.lo || "")) racine.style.setProperty("--lo", c.lo);
    var r = m.reglages || {};
    racine.classList.toggle("sans-animations", r.Animations === false);
  }

  window.sorvenia = {
    envoyer: function (m) { if (pont) pont.postMessage(m); },
    ecouter: function (f) { ecouteurs.push(f); },
    etat: null,
    el: el,
    lienSur: lienSur,
    hote: hote
  };
  if (!pont) return;
  pont.addEventListener("message", function (e) {
    var m = e.data;
    if (!m || typeof m !== "object") return;
    if (m.type === "etat") {
      window.sorvenia.etat = m;
      appliquer(m);
    }
    for (var i = 0; i < ecouteurs.length; i++) ecouteurs[i](m);
  });
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", function () { window.sorvenia.envoyer({ type: "etat" }); });
  } else {
    window.sorvenia.envoyer({ type: "etat" });
  }
})();
