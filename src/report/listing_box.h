// The output box as a listing writes it. The desktop window lists into the
// engine's output box model, with its 65000-character limit; the command
// line lists into a box without a limit, so that it can print the whole
// listing.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include <cstdint>

#include "base/text.h"
#include "engine/output_box.h"

namespace quenlark {

class FrontEnd;

class ListingBox {
 public:
  virtual ~ListingBox() = default;
  virtual const Text& text() const = 0;
  // The box's text replaced, or extended, directly (no size check).
  virtual void SetText(TextView text) = 0;
  virtual void AppendText(TextView text) = 0;
  // Cuts the text to its first n characters.
  virtual void Truncate(size_t n) = 0;
  // Room for a text of about n characters, for a listing about to append a
  // great many lines; a box may ignore it.
  virtual void Reserve(size_t n) {}
  // Appends with the size check of the box ("Textbox is full.").
  virtual void OutputToTxb(TextView text) = 0;
  // Empties the box and clears the full flag.
  virtual void ClearOutputBox() = 0;
  virtual bool OutputWindowFull() const = 0;
  virtual void SetOutputWindowFull(bool full) = 0;
  // True while AppendText drops whatever it is given.
  virtual bool TakesNoMore() const { return false; }
  // True for a box that never drops text nor fills up.
  virtual bool HoldsAnyAmount() const { return false; }
  // A box that prints its text as it grows: how a text is printed (its
  // bytes), so that a listing can encode its lines on the cores that make
  // them. Null for any other box.
  using PrintEncoder = std::function<std::string(TextView)>;
  virtual const PrintEncoder* Encoder() const { return nullptr; }
  // Prints what the box holds, then `encoded` (a text's bytes by Encoder())
  // as it stands: that text is never held.
  virtual void PrintEncoded(std::string_view encoded) {}
};

// The engine's output box. Text beyond the box's capacity is dropped, as the
// window's text box drops it.
class WindowListingBox : public ListingBox {
 public:
  explicit WindowListingBox(OutputBox& box) : box_(box) {}
  const Text& text() const override { return box_.text(); }
  void SetText(TextView text) override { box_.SetText(text); }
  void AppendText(TextView text) override;
  void Truncate(size_t n) override;
  void OutputToTxb(TextView text) override { box_.OutputToTxb(text); }
  void ClearOutputBox() override { box_.ClearOutputBox(); }
  bool OutputWindowFull() const override { return box_.blnOutputWindowFull; }
  void SetOutputWindowFull(bool full) override { box_.blnOutputWindowFull = full; }
  bool TakesNoMore() const override { return box_.length() >= OutputBox::kBoxCapacity; }

 private:
  OutputBox& box_;
};

// A box that holds any amount of text: the command line's standard output.
class UnlimitedListingBox : public ListingBox {
 public:
  explicit UnlimitedListingBox(FrontEnd* frontEnd = nullptr) : frontEnd_(frontEnd) {}
  const Text& text() const override { return text_; }
  void SetText(TextView text) override;
  void AppendText(TextView text) override;
  void Truncate(size_t n) override;
  // A box that prints its older text never holds much more than that.
  void Reserve(size_t n) override { text_.reserve(print_ ? std::min(n, printAbove_ + kReserveSlack) : n); }
  void OutputToTxb(TextView text) override;
  void ClearOutputBox() override;
  bool OutputWindowFull() const override { return full_; }
  void SetOutputWindowFull(bool full) override { full_ = full; }
  bool HoldsAnyAmount() const override { return true; }

  // Hands all but the last `keep` characters to `print` whenever the box
  // holds more than `above`, and keeps only the rest: a report of millions
  // of lines is written out as it grows instead of held. The listing only
  // appends to its box once it lists the phrases, and reads or cuts back
  // only its last few characters, which stay. text() is then what has not
  // been printed yet. (A megabyte or so at a time: the box's room is then
  // used again and again, where a larger box was new memory at each growth.)
  void PrintOlderText(std::function<void(TextView)> print, size_t above = size_t{1} << 18,
                      size_t keep = size_t{1} << 16) {
    print_ = std::move(print);
    printAbove_ = above;
    keep_ = keep;
  }
  // The same printing in two steps, for PrintEncoded: `encode` makes a
  // text's bytes as print_ would write them, `write` writes bytes.
  void PrintEncodedText(PrintEncoder encode, std::function<void(std::string_view)> write) {
    encode_ = std::move(encode);
    write_ = std::move(write);
  }
  const PrintEncoder* Encoder() const override { return print_ && encode_ && write_ ? &encode_ : nullptr; }
  void PrintEncoded(std::string_view encoded) override;
  // Whether some of the text has been printed already.
  bool printedAny() const { return printedAny_; }

 private:
  void Changed();
  void PrintIfLarge();
  static constexpr size_t kReserveSlack = size_t{1} << 16;
  FrontEnd* frontEnd_;
  Text text_;
  bool full_ = false;
  std::function<void(TextView)> print_;
  PrintEncoder encode_;
  std::function<void(std::string_view)> write_;
  size_t printAbove_ = 0, keep_ = 0;
  bool printedAny_ = false;
};

}  // namespace quenlark
