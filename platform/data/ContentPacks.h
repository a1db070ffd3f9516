#pragma once

#include <functional>
#include <string>

/// Parts of the built data that a host may deliver after the game has started: in a
/// browser each stage's and shortcut piece's meshes are a pack of their own, fetched
/// when a level first needs them, so that the first load stays small. Where all the
/// data ships with the program (the desktop, the tests) every pack is in place at once.
///
///     while (!ContentPacks::Request("Stage12")) co_await NextFrame{};
class ContentPacks {
public:
    /// Answers "are the files of this pack in place?", starting its delivery when not.
    using Delivery = std::function<bool(const std::string& name)>;

    /// Set by a host that delivers packs, for its engine (nothing: every pack is in place).
    static void SetDelivery(Delivery delivery);
    /// Asks for pack `name`; true once its files can be read.
    static bool Request(const std::string& name);
    /// The pack of a resource path: its last part ("Prefabs/Stages/Stage12" -> "Stage12").
    static std::string NameOf(const std::string& resourcePath);
};
