#pragma once
// Every way out of the game (another app's page, rating the game, the privacy page) goes through
// here. With the gate switched on (PublisherSettings::getParentalGate), a question only a grown-up
// can answer comes first and the way out is taken only once it is answered; switched off, at once.
#include <functional>

namespace ParentalGate {

using Leave = std::function<void()>;

// The game's question pop-up, installed at start-up: it asks, and runs `leave` once answered.
void setAsker(std::function<void(Leave)> asker);

// Leaves the game through `leave`, behind the gate when it is on. With the gate on and no asker
// installed the way out stays shut.
void guard(Leave leave);

}  // namespace ParentalGate
