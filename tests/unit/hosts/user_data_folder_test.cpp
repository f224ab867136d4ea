// Where stored settings go: the host's choice, else the XDG data folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "engine/platform/UserDataFolder.h"

namespace {
// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(UserDataFolderTest, TheHostsChoiceWinsOverTheXdgFolders) {
    ScopedEnv home("HOME", "/home/kid");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(engine::UserDataFolder::get(), "/xdg/data/quiltora");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");  // XDG says to ignore relative paths
        EXPECT_EQ(engine::UserDataFolder::get(), "/home/kid/.local/share/quiltora");
    }
    engine::UserDataFolder::set("/tmp/run-data");
    EXPECT_EQ(engine::UserDataFolder::get(), "/tmp/run-data");
    engine::UserDataFolder::set("");
    EXPECT_EQ(engine::UserDataFolder::get(), "/home/kid/.local/share/quiltora");
}

// Without $HOME (or with a relative one) the folder is still the user's: the account's home folder,
// never the current folder.
TEST(UserDataFolderTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
    const passwd* account = getpwuid(getuid());
    ASSERT_TRUE(account && account->pw_dir);
    const std::string expected = std::string(account->pw_dir) + "/.local/share/quiltora";
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), "", "kid"}) {
        ScopedEnv scoped("HOME", home);
        EXPECT_EQ(engine::UserDataFolder::get(), expected) << (home ? home : "unset");
    }
}
