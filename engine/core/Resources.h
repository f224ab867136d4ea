#pragma once
// Where app assets are found: a resource root and search paths appended after it. A name is tried
// under the root, then under each search path in order ("ad.png" → root/ad.png, root/common/ad.png…).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
public:
    static Resources& instance();

    void setRoot(const std::string& dir);
    const std::string& getRoot() const { return root_; }
    // A folder under the root, tried after those added before it.
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void clearSearchPaths();
    // Files the build packed into others and does not install (pictures on atlas pages): a path
    // `packed` says is one of them is found whether or not a file is there, and whoever reads it
    // must read it from where it was packed.
    void setPackedFiles(std::function<bool(const std::string& path)> packed);
    // Names found (by resolve, find or read) are remembered until the root or the search paths
    // change, or this is called (the director's purge does); misses are looked for again each time.
    void forgetFoundNames() { found_.clear(); }

    // The path of an existing file for `name`, or "" (and `name` is recorded as missing). Absolute
    // names are taken as they are; names that climb out of the root ("..") are refused.
    std::string resolve(const std::string& name);
    // The same without recording a miss: for optional files.
    std::string find(const std::string& name) const;
    // The whole file; false when it is missing or cannot be read to its end (recorded as missing).
    bool read(const std::string& name, std::vector<uint8_t>& out);

    // Every name asked for and not found, once each, in the order they were first missed.
    const std::vector<std::string>& getMissing() const { return missing_; }
    void clearMissing();

private:
    void recordMissing(const std::string& name);

    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::vector<std::string> missing_;
    std::set<std::string> missingSet_;

    std::string lookUp(const std::string& name) const;
    bool exists(const std::string& path) const;
    std::function<bool(const std::string&)> packed_;
    mutable std::unordered_map<std::string, std::string> found_;
};

}  // namespace engine
