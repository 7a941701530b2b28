// A private folder below the build tree's test output, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TestFolder {
public:
    // The process id keeps test processes that run side by side apart. Two live objects with the
    // same tag in one process would share a folder, and the second would empty it.
    explicit TestFolder(const std::string& tag)
    {
        std::filesystem::path base(IOT_TEST_OUTPUT);
        std::filesystem::create_directories(base);
        path_ = base / (tag + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        // Clears what an earlier run with the same id left behind.
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms(0755));
    }
    ~TestFolder()
    {
        // The error code form doesn't throw on a file system error, as a destructor must not.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
