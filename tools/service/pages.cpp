/*
 * Holds the login page as one HTML string with its styles and script inlined, so the browser needs
 * no second request to show it. The script posts the two fields as JSON to /compte/connexion, the
 * route Service::repondre answers, and expects a `jeton` string back. Signing out happens in the
 * browser alone: nothing is sent, so the service goes on accepting the token until /revoquer.
 */
#include "pages.hpp"

namespace sorvenia::outil {

// Both storages are emptied before a new token is written, so changing the tick box between two
// logins can't leave an old token in the other one. A reply that isn't JSON is read as {} and ends
// in the default refusal text.
std::string pageCompte() {
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the page must not contain that pair.
    return R"(<!doctype html>
<html lang="fr">
<head><meta charset="utf-8"><title>Compte SORVENIA</title>
<style>
body { font: 15px sans-serif; background: #16171b; color: #eee; display: grid; place-items: center; min-height: 90vh; }
form { display: grid; gap: 10px; width: 280px; }
input[type=text], input[type=password] { padding: 8px; border-radius: 6px; border: 1px solid #444; background: #222; color: #eee; }
button { padding: 8px; border-radius: 6px; border: 0; background: #e5384a; color: white; }
#etat { min-height: 1.2em; }
</style></head>
<body>
<form id="connexion">
  <h1>Compte SORVENIA</h1>
  <input type="text" id="identifiant" placeholder="Identifiant" autocomplete="username">
  <input type="password" id="motDePasse" placeholder="Mot de passe" autocomplete="current-password">
  <label><input type="checkbox" id="rester"> Rester connecté</label>
  <button type="submit" id="connecter">Se connecter</button>
  <button type="button" id="deconnecter">Se déconnecter</button>
  <p id="etat"></p>
</form>
<script>
const CLE = 'sorvenia.token';
const etat = document.getElementById('etat');
document.getElementById('connexion').addEventListener('submit', async (e) => {
  e.preventDefault();
  etat.textContent = '';
  let reponse;
  try {
    reponse = await fetch('/compte/connexion', {
      method: 'POST', headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({identifiant: document.getElementById('identifiant').value,
                            motDePasse: document.getElementById('motDePasse').value})});
  } catch (_) { etat.textContent = 'Service injoignable.'; return; }
  const donnees = await reponse.json().catch(() => ({}));
  if (!reponse.ok || typeof donnees.jeton !== 'string') {
    etat.textContent = donnees.error || 'Connexion refusée.';
    return;
  }
  localStorage.removeItem(CLE);
  sessionStorage.removeItem(CLE);
  (document.getElementById('rester').checked ? localStorage : sessionStorage).setItem(CLE, donnees.jeton);
  etat.textContent = 'Connecté.';
});
document.getElementById('deconnecter').addEventListener('click', () => {
  localStorage.removeItem(CLE);
  sessionStorage.removeItem(CLE);
  etat.textContent = 'Déconnecté.';
});
</script>
</body>
</html>
)";
}

}  // namespace sorvenia::outil
