// Gives the program library a translation unit while its folders fill up.
namespace { [[maybe_unused]] const int kProgramAnchor = 0; }
