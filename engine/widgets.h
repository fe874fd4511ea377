#pragma once
// Image buttons, check boxes and radio buttons.
#include <functional>
#include <string>

#include "engine/colour.h"
#include "engine/display_object.h"
#include "engine/image.h"

namespace velk {

class Group;

struct ButtonOptions {
  std::string defaultImage;  // asset path
  std::string overImage;     // shown while pressed; "" = the default image
  double x = 0, y = 0;
  double width = 0, height = 0;  // <= 0: the default image's natural size
  std::string label;             // drawn centred on the button
  std::string font;
  double fontSize = 40;
  Color labelColor = colors::white;
  Color labelOverColor = colors::white;
  std::function<void()> onRelease;  // runs when the button is tapped
};

class ImageButton : public DisplayObject {
 public:
  ImageButton(AssetRef defaultImage, AssetRef overImage, const ButtonOptions& options);
  const AssetRef& defaultImage() const { return default_; }
  const AssetRef& overImage() const { return over_; }
  const std::string& label() const { return o_.label; }
  void setLabel(const std::string& label);
  const std::string& font() const { return o_.font; }
  double fontSize() const { return o_.fontSize; }
  const Color& labelColor() const { return pressed_ ? o_.labelOverColor : o_.labelColor; }
  void setLabelColor(const Color& normal, const Color& over);
  // While pressed the over image is drawn (the stage sets it between pointer down and up).
  bool pressed() const { return pressed_; }
  void setPressed(bool pressed);
  void setOnRelease(std::function<void()> handler) { o_.onRelease = std::move(handler); }
  void setSize(double w, double h);

  CanvasRect localBox() const override { return anchoredBox(w_, h_); }
  bool tappable() const override { return true; }
  // Runs onRelease (or a tap listener set with setOnTap); a tap on a button is always handled.
  bool handleTap() override;
  std::string shownText() const override { return o_.label; }
  std::string shownImage() const override { return shownImageName(default_.logical); }

 protected:
  CanvasRect paintedLocalBox() const override;

 private:
  AssetRef default_, over_;
  ButtonOptions o_;
  double w_, h_;
  bool pressed_ = false;
};

struct CheckOptions {
  std::string sheet;  // two frames side by side: unchecked, checked
  double frameWidth = 0, frameHeight = 0;
  double x = 0, y = 0;
  bool checked = false;
  // Runs when a tap changes the state, with the new state (not for setChecked()).
  std::function<void(bool checked)> onChange;
};

// A check box toggles on a tap. A radio turns on at a tap (a tap on one that is on does nothing)
// and turns off every other radio of the same parent group.
class CheckBox : public DisplayObject {
 public:
  CheckBox(Kind kind, AssetRef sheet, const CheckOptions& options);
  bool isRadio() const { return kind() == Kind::Radio; }
  bool isChecked() const { return checked_; }
  // Changes the state without calling onChange; a radio set on turns its siblings off.
  void setChecked(bool checked);
  void setOnChange(std::function<void(bool)> handler) { o_.onChange = std::move(handler); }
  const AssetRef& sheet() const { return sheet_; }
  // Source box of the frame shown now, in sheet units.
  CanvasRect frameRect() const;

  CanvasRect localBox() const override { return anchoredBox(o_.frameWidth, o_.frameHeight); }
  bool tappable() const override { return true; }
  bool handleTap() override;
  std::string shownImage() const override { return shownImageName(sheet_.logical); }

 private:
  AssetRef sheet_;
  CheckOptions o_;
  bool checked_;
};

ImageButton* newImageButton(Group& parent, const ButtonOptions& options);
CheckBox* newCheckBox(Group& parent, const CheckOptions& options);
CheckBox* newRadio(Group& parent, const CheckOptions& options);

}  // namespace velk
