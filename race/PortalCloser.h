#pragma once

class GameObject;

/// Shuts the entry portals of a stage whose shortcut piece could not be made: a
/// car that drove into one would be sent nowhere and never finish. A closed portal
/// keeps its frame, shows a plain shut surface instead of the view into the piece,
/// and takes no car (its triggers are off, its view camera is off).
class PortalCloser {
public:
    /// Closes every entry portal under `stage`; returns how many were closed.
    static int CloseEntries(GameObject& stage);
};
