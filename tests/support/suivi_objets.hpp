#pragma once
// Keeps weak references to the windows and engine objects made while it lives (web views,
// contexts, network sessions, content managers), and to any object handed to it, so that a
// test can check that all of them were finalised once it released them.

#include <string>
#include <vector>

typedef struct _GObject GObject;

namespace sorvenia::test {

class SuiviObjets {
public:
    SuiviObjets();
    ~SuiviObjets();
    SuiviObjets(const SuiviObjets&) = delete;
    SuiviObjets& operator=(const SuiviObjets&) = delete;

    void suivre(GObject* objet);
    // Type names of the followed objects still alive; empty when all are gone.
    std::vector<std::string> vivants() const;
    int suivis() const { return suivis_; }

private:
    static void finalise(void* donnee, GObject* objet);

    std::vector<GObject*> vivants_;  // never dereferenced after their finalisation
    int suivis_ = 0;
    SuiviObjets* precedent_ = nullptr;  // the tracker that was active before, active again after
};

}  // namespace sorvenia::test
