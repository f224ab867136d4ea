#pragma once
// One finger on the screen, in world coordinates (origin bottom-left, y up).
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 at) { return engine::create<Touch>(id, at); }
    bool init(int id, Vec2 at) {
        id_ = id;
        start_ = previous_ = location_ = at;
        return true;
    }
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 at) {
        previous_ = location_;
        location_ = at;
    }

private:
    int id_ = 0;
    Vec2 location_, start_, previous_;
};

// Passed along with touches and keys; a handler may stop it reaching further key listeners.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace engine
