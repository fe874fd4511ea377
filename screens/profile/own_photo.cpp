/*
 * Draws the member's photo from the cache, scaled into a square box, or a general user image in
 * its place, and lays a frame over it.
 */
#include "screens/profile/own_photo.h"

#include "core/context.h"
#include "core/state.h"
#include "screens/common/fit_to_box.h"
#include "screens/components/photo_cache.h"

namespace velk {

Image* newOwnPhoto(Group& parent, AppContext& ctx, double x, double y, double box) {
  Image* photo = nullptr;
  if (auto asset = cachedMemberPhoto(ctx, ctx.state.user.id)) {
    const PhotoSize size =
        fitToBox(asset->naturalWidth, asset->naturalHeight, box, box, FitMode::Shrink);
    // A width of 0 leaves photo null, so the placeholder below takes over.
    if (size.width > 0) photo = newImage(parent, asset->logical, size.width, size.height);
  }
  if (!photo) photo = newImage(parent, "images/general/user.png");
  photo->setPosition(x, y);
  // The frame follows the box, not the photo: a box of 300 gets a 316 square even round a narrow
  // portrait.
  Rect* frame = newRect(parent, x, y, box + 16, box + 16);
  frame->setFillColor(Color{0, 0, 0, 0});
  frame->setStrokeColor(kColour1);
  frame->setStrokeWidth(6);
  return photo;
}

}  // namespace velk
