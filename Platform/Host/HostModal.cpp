/*
 * Counts live ModalScope objects; a modal dialog counts as up while any exists.
 */
#include "HostModal.h"

namespace Host {
namespace {
int gModalDepth = 0;
}

bool ModalActive() { return gModalDepth > 0; }

ModalScope::ModalScope() { ++gModalDepth; }
ModalScope::~ModalScope() { --gModalDepth; }

}  // namespace Host
