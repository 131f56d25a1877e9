// Installed on every page when the setting is on, right after window.__SORVENIA_ACCENT:
// gives Google's search pages the accent colours. Does nothing anywhere else.
(function () {
  var a = window.__SORVENIA_ACCENT;
  var triplet = /^\d{1,3}, \d{1,3}, \d{1,3}$/;
  if (!a || !triplet.test(a.acc) || !triplet.test(a.hi) || !triplet.test(a.lo)) return;
  if (!/^(www\.)?google\.[a-z]{2,3}(\.[a-z]{2})?$/.test(location.hostname)) return;
  if (location.protocol !== "https:" && location.protocol !== "http:") return;
  var chemin = location.pathname;
  if (chemin !== "/" && chemin !== "/search" && chemin !== "/webhp") return;

  var css =
    ":root{--sorvenia-acc:" + a.acc + ";--sorvenia-hi:" + a.hi + ";--sorvenia-lo:" + a.lo + "}" +
    "::selection{background:rgba(var(--sorvenia-acc),.45);color:#fff}" +
    // A thin accent line across the top of the page.
    "html::before{content:'';position:fixed;top:0;left:0;right:0;height:3px;z-index:2147483647;pointer-events:none;" +
    "background:linear-gradient(90deg,rgb(var(--sorvenia-lo)),rgb(var(--sorvenia-acc)),rgb(var(--sorvenia-hi)))}" +
    // Result titles and links: accent on hover, the lighter accent once visited.
    "#search a:hover h3,#rso a:hover h3{color:rgb(var(--sorvenia-acc))!important}" +
    "#search a:visited h3,#rso a:visited h3{color:rgb(var(--sorvenia-hi))!important}" +
    // The search box and its buttons.
    "form[role=search] textarea,form[role=search] input{caret-color:rgb(var(--sorvenia-acc))}" +
    "form[role=search]>div:first-child>div:first-child:focus-within{box-shadow:0 0 0 2px rgba(var(--sorvenia-acc),.55)!important}" +
    // The current tab under the search box and the pager.
    "[aria-current=page]{border-color:rgb(var(--sorvenia-acc))!important;color:rgb(var(--sorvenia-hi))!important}" +
    "a#pnnext,a#pnprev{color:rgb(var(--sorvenia-hi))!important}";

  function poser() {
    if (document.getElementById("sorvenia-google")) return;
    var s = document.createElement("style");
    s.id = "sorvenia-google";
    s.textContent = css;
    (document.head || document.documentElement).appendChild(s);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", poser);
  else poser();
})();
