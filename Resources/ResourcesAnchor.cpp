// The application's resources live in the Qt resource object that CMake adds to this
// library; this file only gives the library a translation unit of its own.
namespace {
[[maybe_unused]] const int kResourcesAnchor = 0;
}
