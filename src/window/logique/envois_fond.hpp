#pragma once
// The background images the pages upload during a run, from any window. Each upload is
// numbered as its command arrives; its decoding and writing aside run on a worker that may
// end before or after the others', and its image is installed only while no later upload
// was chosen: the last image chosen wins, whichever worker ends first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia {

class EnvoisFond {
public:
    // What a worker made of one upload.
    struct Prepare {
        std::optional<std::string> extension;  // set once the image was read
        std::filesystem::path cote;            // the image written aside; empty when that failed
    };
    enum class Resultat { posee, illisible, nonEnregistree, depassee };

    // On the main thread, as the command arrives.
    std::uint64_t choisir() { return ++dernier_; }

    // On any thread: reads the data address and writes the image aside in `dossier`.
    static Prepare preparer(std::string image, const std::filesystem::path& dossier);

    // On the main thread, once the worker of upload `numero` is done. Only the last one
    // chosen is installed; any other leaves no file behind ("depassee"). Nothing is
    // deleted unless the new image took its place ("posee").
    Resultat installer(std::uint64_t numero, const std::filesystem::path& dossier, const Prepare& prepare);

    // For an upload whose window went before its worker ended.
    static void jeter(const Prepare& prepare);

private:
    std::uint64_t dernier_ = 0;
};

}  // namespace sorvenia
