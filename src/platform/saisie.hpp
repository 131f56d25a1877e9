#pragma once
// Typed text not sent. A script in a script world of its own notes, from the start of every
// document, which fields the user typed into; the question asks it whether any of them still
// holds text other than what the page put there. The page sees neither and cannot fake a
// keystroke (only trusted input events count).

namespace sorvenia::saisie {

extern const char* const kMonde;     // the script world both run in
extern const char* const kSuivi;     // the user script, for every frame
extern const char* const kQuestion;  // evaluates to true or false in the main frame
// Posted once per document in that world when a text field first takes the keyboard.
extern const char* const kMessageChamp;

}  // namespace sorvenia::saisie
