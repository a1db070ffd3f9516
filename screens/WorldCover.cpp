/*
 * Blanks the main camera to a plain colour and puts its saved settings back on Lift, which the
 * destructor also runs.
 */
#include "screens/WorldCover.h"

WorldCover::~WorldCover() { Lift(); }

void WorldCover::Cover(const Color& color) {
    Camera* camera = Camera::main();
    // A second Cover would save the blanked settings as the originals, so it returns early.
    if (camera_ || !camera) return;
    camera_ = camera;
    mask_ = camera->cullingMask;
    clear_ = camera->clear;
    color_ = camera->clearColor;
    camera->cullingMask = 0;
    camera->clear = CameraClear::SolidColor;
    camera->clearColor = color;
}

void WorldCover::SetColor(const Color& color) {
    if (Camera* camera = camera_.Get()) camera->clearColor = color;
}

void WorldCover::Lift() {
    if (Camera* camera = camera_.Get()) {
        camera->cullingMask = mask_;
        camera->clear = clear_;
        camera->clearColor = color_;
    }
    camera_ = nullptr;
}
