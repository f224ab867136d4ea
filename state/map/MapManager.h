#pragma once
// The six levels of the map and the one chosen last in this run.
#include <cstdint>
#include <vector>

struct MAP_TYPE {
    int32_t id = 0;  // level number 1–6, the tag of the level's nodes on the map
    bool open = false;
};

class MapManager {
public:
    static MapManager* getInstance();

    // A copy of the level; an unknown id reads as a closed level of that id.
    MAP_TYPE getMap(int id) const;
    std::vector<MAP_TYPE>& getLevels() { return levels; }
    virtual int getCurrentMap() const { return currentMap; }
    virtual void setCurrentMap(int id) {
        currentMap = id;
        chosen = true;
    }
    // Whether a level has been chosen in this run.
    bool getChosen() const { return chosen; }
    // The activity a level leads to, or 0 for a tag that is no level.
    static int sceneForLevel(int id);

private:
    MapManager();
    virtual ~MapManager() = default;
    std::vector<MAP_TYPE> levels;
    int currentMap = 1;
    bool chosen = false;
};
