/*
 * Copies a map view's requested edges out and back in as ViewBounds, and keeps a back and a
 * forward stack around the view on show, so a step either way moves that view onto the opposite
 * stack.
 */
#include "map/viewhistory.h"

#include "map/mapview.h"

ViewBounds RequestedViewOf(const MapView& view) {
    return ViewBounds{view.ReqFromLon, view.ReqFromLat, view.ReqToLon, view.ReqToLat};
}

void RequestView(MapView& view, const ViewBounds& bounds) {
    SetRequestedView(view, bounds.west, bounds.top, bounds.east, bounds.bottom);
}

void ViewHistory::show(const ViewBounds& view) {
    if (shown_ == view) return;
    if (shown_) {
        back_.push_back(*shown_);
        if (back_.size() > kDepth) back_.pop_front();
        forward_.clear();
    }
    shown_ = view;
}

std::optional<ViewBounds> ViewHistory::goBack() {
    if (back_.empty()) return std::nullopt;
    // show() fills back_ only when an earlier view exists, so shown_ holds a value here.
    forward_.push_back(*shown_);
    shown_ = back_.back();
    back_.pop_back();
    return shown_;
}

std::optional<ViewBounds> ViewHistory::goForward() {
    if (forward_.empty()) return std::nullopt;
    back_.push_back(*shown_);
    shown_ = forward_.back();
    forward_.pop_back();
    return shown_;
}
