// What the three pages share: the bridge to the browser and the colours it sends.
(function () {
  var pont = window.chrome && window.chrome.webview;
  var ecouteurs = [];
  window.sorvenia = {
    envoyer: function (m) { if (pont) pont.postMessage(m); },
    ecouter: function (f) { ecouteurs.push(f); },
    etat: null
  };
  if (!pont) return;
  pont.addEventListener("message", function (e) {
    var m = e.data || {};
    if (m.type === "etat") {
      window.sorvenia.etat = m;
      var c = m.couleurs || {};
      var racine = document.documentElement.style;
      if (c.acc) racine.setProperty("--acc", c.acc);
      if (c.hi) racine.setProperty("--hi", c.hi);
    }
    for (var i = 0; i < ecouteurs.length; i++) ecouteurs[i](m);
  });
  document.addEventListener("DOMContentLoaded", function () {
    window.sorvenia.envoyer({ type: "etat" });
  });
})();
