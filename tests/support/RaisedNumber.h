#pragma once

#include <utility>

// The number of the error of type `Error` that `body` raises, or 0 when it returns normally.
template <typename Error, typename Body>
long RaisedNumber(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
