/*
 * Runs show callbacks one at a time on the first caller's stack: calls made while one is showing
 * only queue, and the running loop picks them up in order.
 */
#include "MessageTurn.h"

void MessageTurn::Show(std::function<void()> show) {
    waiting_.push_back(std::move(show));
    if (showing_)
        return;
    showing_ = true;
    struct Done {
        MessageTurn& turn;
        // The guard clears showing_ when the loop ends, including when a callback throws.
        ~Done() { turn.showing_ = false; }
    } done{*this};
    while (!waiting_.empty()) {
        std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}
