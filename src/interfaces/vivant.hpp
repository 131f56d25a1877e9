#pragma once
// The one way an object lets work that comes back later (an answer of the account, a timer,
// an idle turn, a worker thread's result, a signal of a longer-lived object) know whether it
// is still there: it holds a `Vivant` and wraps its callbacks with `garder`. A wrapped callback
// that runs after its owner went does nothing and returns a default value.

#include <memory>
#include <type_traits>
#include <utility>

namespace sorvenia {

class Vivant {
public:
    Vivant() = default;
    // A copy of the owner is another owner: it does not share the original's life.
    Vivant(const Vivant&) : jeton_(std::make_shared<char>()) {}
    Vivant& operator=(const Vivant&) { return *this; }

    // Tells, later, whether the owner still lives. Main thread only.
    class Temoin {
    public:
        explicit operator bool() const { return !jeton_.expired(); }

    private:
        friend class Vivant;
        explicit Temoin(std::weak_ptr<char> jeton) : jeton_(std::move(jeton)) {}
        std::weak_ptr<char> jeton_;
    };
    Temoin temoin() const { return Temoin(jeton_); }

    // `f`, run only while the owner lives.
    template <class F>
    auto garder(F f) const {
        return [temoin = temoin(), f = std::move(f)](auto&&... arguments) mutable {
            using R = std::invoke_result_t<F&, decltype(arguments)...>;
            if (!temoin) {
                if constexpr (std::is_void_v<R>) {
                    return;
                } else {
                    return R{};
                }
            }
            return f(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    // Ends the owner's life early (it is closing but not yet freed).
    void mourir() { jeton_.reset(); }

private:
    std::shared_ptr<char> jeton_ = std::make_shared<char>();
};

}  // namespace sorvenia
