// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stdlib.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/iot-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The POSIX path of a name inside the folder.
    std::string Posix(const std::string& name = "") const { return path_ + "/" + name; }
    // The same as a colon path on the root volume ("Root:tmp:iot-test-x:name").
    std::string Colon(const std::string& name = "") const
    {
        std::string colon = "Root";
        for (char c : path_) {
            colon += c == '/' ? ':' : c;
        }
        return colon + ":" + name;
    }

    static std::string ReadAll(const std::string& posixPath)
    {
        std::ifstream in(posixPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& posixPath, const std::string& bytes)
    {
        std::ofstream out(posixPath, std::ios::binary);
        out << bytes;
    }

private:
    std::string path_;
};
