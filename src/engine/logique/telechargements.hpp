#pragma once
// Where downloads go: the user's Downloads folder, under the name the engine suggests, never
// over an existing file, folder or link, nor over a name given to a download still running.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace sorvenia {

// The desktop's Downloads folder; when the desktop names none, "Downloads" in the home
// folder. Created when missing. Nothing when no such folder can be had.
std::optional<std::filesystem::path> dossierTelechargements();

// The engine holds its destination with an empty file from the start, writes
// "<destination>.wkdownload" and moves it over that file when done; a crash of the browser
// with its helpers leaves both. So it is given "<final name>.part" as destination, and the
// whole file takes its final name only once the engine says it is complete.
inline constexpr const char* kSuffixeTemporaire = ".wkdownload";
inline constexpr const char* kSuffixePartiel = ".part";
// Where the engine writes a download that ends under `chemin`.
std::filesystem::path cheminPartiel(const std::filesystem::path& chemin);
// Gives the finished download its final name `chemin`, never over whatever holds it by then.
// False when it could not (the file keeps its partial name).
bool finaliserTelechargement(const std::filesystem::path& chemin);

// The names given to downloads still running, so that a second download of the same name
// does not pick one of them; one for the whole application (main thread only).
class ReservationsTelechargements {
public:
    // A free path for `nomSuggere` in the Downloads folder, reserved until `liberer`;
    // nothing when there is no folder.
    std::optional<std::filesystem::path> reserver(const std::string& nomSuggere);
    // Gives back a name reserved above, once its download has ended in whatever way.
    void liberer(const std::filesystem::path& chemin) { reserves_.erase(chemin); }
    const std::set<std::filesystem::path>& reserves() const { return reserves_; }

private:
    std::set<std::filesystem::path> reserves_;
};

// A free path for `nomSuggere` inside `dossier`: neither it nor its partial names exist
// (as anything, a link included) and it is not in `reserves`. The suggested name comes from
// the network: only its last path component is used, so the file always lands directly in
// `dossier`; a name too long for `dossier` (temporary suffix and number included) is shortened
// at a character boundary, its extension kept.
std::filesystem::path destinationTelechargement(const std::filesystem::path& dossier,
                                                const std::string& nomSuggere,
                                                const std::set<std::filesystem::path>& reserves = {});

// `nom` cut to at most `octets` bytes without splitting a UTF-8 sequence.
std::string couperUtf8(const std::string& nom, std::size_t octets);

// The last path component of `nomSuggere`; "telechargement" when nothing usable is left.
std::string nomSur(const std::string& nomSuggere);

}  // namespace sorvenia
