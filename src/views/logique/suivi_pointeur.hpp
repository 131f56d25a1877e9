#pragma once
// Tells the user's pointer moves from the reports that only repeat where it rests. The toolkit
// reports the resting pointer again, stamped with no time, whenever the layout changes under
// it: a list opening, growing or following its field there. A report at the point of the
// previous one moved nothing either.

#include <cstdint>
#include <optional>

namespace sorvenia {

class SuiviPointeur {
public:
    // `temps` is the report's event time; 0 when the toolkit made the report itself.
    bool bouge(double x, double y, std::uint32_t temps);

private:
    struct Point {
        double x, y;
        bool operator==(const Point&) const = default;
    };
    std::optional<Point> dernier_;
};

}  // namespace sorvenia
