// Installed on every page when the setting is on, after window.__SORVENIA_ACCENT: tints
// Google's own pages with the accent colour. Does nothing anywhere else.
(function () {
  var a = window.__SORVENIA_ACCENT;
  if (!a || !/(^|\.)google\.[a-z]{2,3}(\.[a-z]{2})?$/.test(location.hostname)) return;
  document.addEventListener("DOMContentLoaded", function () {
    var s = document.createElement("style");
    s.textContent = "::selection{background:rgb(" + a.hi + ");color:#fff}" +
      "a:hover{color:rgb(" + a.acc + ")!important}";
    (document.head || document.documentElement).appendChild(s);
  });
})();
