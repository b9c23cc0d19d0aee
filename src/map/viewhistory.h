#pragma once

#include <deque>
#include <optional>

struct MapView;

// A requested view: west, top, east and bottom in map degrees (east below west wraps).
struct ViewBounds {
    float west = 0;
    float top = 0;
    float east = 0;
    float bottom = 0;
    friend bool operator==(const ViewBounds&, const ViewBounds&) = default;
};

ViewBounds RequestedViewOf(const MapView& view);
// Sets the requested view; the caller computes the viewport.
void RequestView(MapView& view, const ViewBounds& bounds);

// The views to go back and forward to. The owner tells it every view it shows; a view that
// differs from the last one puts that one on the back list and clears the forward list, as a
// browser does with pages.
class ViewHistory {
  public:
    static constexpr std::size_t kDepth = 50;

    // The view now on the map. The first view shown has nothing before it.
    void show(const ViewBounds& view);

    bool canGoBack() const { return !back_.empty(); }
    bool canGoForward() const { return !forward_.empty(); }

    // The view to show instead of the current one, which moves to the other list; nullopt
    // when there is none. Showing the view returned records nothing.
    std::optional<ViewBounds> goBack();
    std::optional<ViewBounds> goForward();

  private:
    std::optional<ViewBounds> shown_;
    std::deque<ViewBounds> back_;  // oldest first
    std::deque<ViewBounds> forward_;
};
