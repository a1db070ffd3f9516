// <epoxy/gl.h> for the web build: no function loader is needed there, every GL call
// and enum the game uses is core OpenGL ES 3.0, which the browser gives as WebGL 2.
#pragma once

#include <GLES3/gl3.h>
