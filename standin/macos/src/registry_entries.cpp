/*
 * Moves through the service plane without building a tree: an entry holds a kind and an id, and
 * each step looks the id up in the machine's nodes and volumes. parent() and children() walk the
 * same links in opposite directions, while all() lists the entries flat. Entries made from one
 * another share the same machine, so a walk sees one consistent state.
 */
#include "registry_entries.h"

#include <IOKit/IOBSD.h>

namespace kestro::iokit {

using machine::Node;
using machine::NodeKind;
using machine::Volume;

std::optional<RegistryEntry> RegistryEntry::parent() const {
    switch (kind_) {
        case Kind::VolumeMedia: {
            const Volume* volume = machine_->volumeByBsdName(id_);
            // A volume whose disk is not among the nodes has no parent, so a walk upwards never
            // reaches media without a Disk node beneath it.
            if (volume == nullptr || machine_->find(volume->diskId) == nullptr) {
                return std::nullopt;
            }
            return related(Kind::WholeMedia, volume->diskId);
        }
        case Kind::WholeMedia:
            // Whole-disk media carries the id of its Disk node, so only the kind changes.
            return related(Kind::Node, id_);
        case Kind::Node: {
            const Node* node = machine_->find(id_);
            const Node* parent = node ? machine_->parentOf(*node) : nullptr;
            if (parent == nullptr) {
                return std::nullopt;
            }
            return related(Kind::Node, parent->id);
        }
    }
    return std::nullopt;
}

std::vector<RegistryEntry> RegistryEntry::children() const {
    std::vector<RegistryEntry> result;
    switch (kind_) {
        case Kind::VolumeMedia:
            break;
        case Kind::WholeMedia:
            for (const Volume& volume : machine_->volumes()) {
                if (volume.diskId == id_) {
                    result.push_back(related(Kind::VolumeMedia, volume.bsdName));
                }
            }
            break;
        case Kind::Node: {
            const Node* node = machine_->find(id_);
            // The media level exists only in the plane, so it is added here, ahead of the node's
            // real children.
            if (node != nullptr && node->kind == NodeKind::Disk) {
                result.push_back(related(Kind::WholeMedia, id_));
            }
            for (const Node* child : machine_->childrenOf(id_)) {
                result.push_back(related(Kind::Node, child->id));
            }
            break;
        }
    }
    return result;
}

// Volumes follow after all nodes, not beneath their disks: one disk with two volumes gives its
// node, its whole-disk media, then two volume media, four entries in all.
std::vector<RegistryEntry> RegistryEntry::all(std::shared_ptr<const machine::Machine> machine) {
    std::vector<RegistryEntry> result;
    for (const Node& node : machine->nodes()) {
        result.emplace_back(machine, Kind::Node, node.id);
        if (node.kind == NodeKind::Disk) {
            result.emplace_back(machine, Kind::WholeMedia, node.id);
        }
    }
    for (const Volume& volume : machine->volumes()) {
        result.emplace_back(machine, Kind::VolumeMedia, volume.bsdName);
    }
    return result;
}

}  // namespace kestro::iokit
