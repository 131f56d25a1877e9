#pragma once
// One exchange with the service whose answer is bounded while it is read: the body stops at
// its limit, the whole exchange at its delay (libsoup's own time-out counts idle time only, so
// a server sending a byte now and then would hold it forever), and redirections are followed
// by this code, never by the client. libsoup bounds the header block itself.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "interfaces/gobjet.hpp"

typedef struct _SoupSession SoupSession;
typedef struct _SoupMessage SoupMessage;
typedef struct _GCancellable GCancellable;

namespace sorvenia {

struct Bornes {
    std::uint64_t corps;             // body bytes; more is a failure, not a cut
    std::chrono::milliseconds delai;  // from the first request to the body's end
};

enum class Redirections {
    aucune,        // a 3xx answer is the answer
    dansLOrigine,  // followed (GET, 5 at most) while the target keeps the scheme, host and port of `origine`
};

// Sends `message` on `session`. Each piece of the body goes to `morceau`, which may stop the
// exchange by answering false. `fin` runs once on the main loop with the final status, or 0
// when no answer came whole within the bounds (transport, delay, body too large, a refused
// redirection, a stop, `annulation` cancelled).
void echanger(SoupSession* session, GObjet<SoupMessage> message, GCancellable* annulation, Redirections redirections,
              std::string origine, Bornes bornes, std::function<bool(const char*, std::size_t)> morceau,
              std::function<void(unsigned)> fin);

}  // namespace sorvenia
