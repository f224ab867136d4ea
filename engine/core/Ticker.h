#pragma once
// The list of on-stage nodes that have actions or schedules; the director advances them every frame.
#include <vector>

namespace engine {

class Node;

class Ticker {
public:
    void add(Node* node);
    void remove(Node* node);
    // Advances every registered node by dt, in registration order. Nodes registered during the tick
    // start with the next one; nodes removed during it are skipped.
    void tick(float dt);
    std::size_t size() const { return nodes_.size() - holes_; }
    void clear();
    // The number of the tick that runs now, or of the last one between ticks. Work started now first
    // runs in tick `number() + 1`, whichever node it belongs to and wherever that node stands in the list.
    unsigned long long number() const { return number_; }

private:
    std::vector<Node*> nodes_;
    std::size_t holes_ = 0;
    unsigned long long number_ = 0;
};

}  // namespace engine
