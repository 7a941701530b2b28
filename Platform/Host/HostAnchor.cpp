// Gives the layer a translation unit while its areas arrive.
namespace { [[maybe_unused]] const int kHostAnchor = 0; }
