#pragma once
// Clear polarity (%LPC) and negative images (%IPNEG): what a Gerber layer finally shows, through
// the region engine. Objects that nothing later erases stay the objects they are; the rest become
// zones of the copper that is left.
#include <memory>
#include <vector>

#include "model/objekt.h"

namespace tf {

struct DrawnObject {
  std::unique_ptr<TObjekt> object;
  bool clear = false;  // drawn under clear polarity: erases what was drawn before it
};

// The objects of one layer in drawing order, composed into what the layer shows. With `negative`
// the image is inverted inside the extent of everything drawn.
ObjectList ComposePolarity(std::vector<DrawnObject> drawn, bool negative, uint8_t layer);

}  // namespace tf
