// SPDX-License-Identifier: MIT
#pragma once
// The hex map view: lays out, draws, scrolls and paints the map as text art, one hex three
// character cells wide and two text lines high, odd columns half a hex higher than even ones.
//
// Scroll units are one character cell horizontally and one text line vertically; the scroll
// bars' positions are the view's scroll state and are read from them whenever needed.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/hex_grid.h"
#include "base/geometry.h"
#include "base/types.h"
#include "view/cell_row_cache.h"
#include "view/font.h"
#include "view/scroll_bar_state.h"
#include "view/status_panes.h"
#include "view/text_surface.h"
#include "view/view_document.h"
#include "view/view_keys.h"
#include "view/view_window.h"

class BigScrollView {
public:
    explicit BigScrollView(ViewWindow& window);
    ~BigScrollView();
    BigScrollView(const BigScrollView&) = delete;
    BigScrollView& operator=(const BigScrollView&) = delete;

    // Neither is owned; either may be null (no map to show, no panes to fill).
    void SetDocument(ViewDocument* document) { m_document = document; }
    void SetStatusPanes(StatusPanes* panes) { m_statusPanes = panes; }

    // Layout (big_scroll_view_layout.cpp). A new map size puts the cursor on the map's
    // nearest hex; nothing is repainted.
    void SetMapSize(int width, int height);
    void SetZoomFont(int pointSize);
    // A new zoom that keeps the hex under the pointer (in client pixels) under it, as far as
    // the map's edges allow.
    void ZoomAt(int pointSize, Point point);
    // A new zoom that keeps the cursor hex in view: centred when it would leave it.
    void ZoomKeepingCursor(int pointSize);
    void RecalcLayout();
    Rect GetVisibleUnits(Rect* rect = nullptr) const;
    // The hexes partly or wholly in view, columns left .. right - 1 and rows top .. bottom - 1,
    // within the map; empty without a map.
    Rect GetVisibleHexes() const;
    void GetHexOrigin(int x, int y, int& px, int& py) const;
    static int CountDigits(int n);
    void SetShowCoords(bool show);
    bool GetShowCoords() const { return m_showCoords; }
    // Marks the rectangle (the whole view when null) for repainting.
    void InvalidateRect(const Rect* rect = nullptr);
    int OnCreate();
    void OnSize(unsigned type, int cx, int cy);
    bool OnEraseBkgnd(TextSurface* surface);

    // Drawing (big_scroll_view_draw.cpp). OnDraw draws on the surface it is given and skips
    // the hexes that cannot reach its clip box; DrawHex draws straight onto the window, at once.
    void OnDraw(TextSurface* surface);
    void DrawHex(int x, int y);

    // Scrolling and keys (big_scroll_view_scroll.cpp).
    // A scroll bar's action; toPosition takes the thumb's position, the others none.
    void OnScroll(Axis axis, ScrollAction action, int thumbPos = 0);
    void OnKeyDown(ViewKey key);
    void OnKeyUp(ViewKey key);

    // Cursor, painting and status panes (big_scroll_view_cursor.cpp).
    void UpdateCursor();
    void MoveCursor(int dx, int dy);
    // The cursor goes to hex (x, y), clamped to the map, and the view scrolls so that the hex
    // is in its middle where the map allows. While the pen is down the stroke follows.
    void CentreOn(int x, int y);
    // As CentreOn, but the view scrolls only when the hex is out of sight.
    void JumpCursor(int x, int y);
    // Whether the hex lies in the visible columns and rows, as MoveCursor counts them.
    bool IsHexVisible(int x, int y) const;
    // The hex under a client point; false over the rulers, without a map or without cells.
    // The hex may lie off the map.
    bool HexAt(Point point, int& x, int& y) const;
    void OnMouseMove(unsigned flags, Point point);
    void OnLButtonDown(unsigned flags, Point point);
    void OnLButtonUp(unsigned flags, Point point);
    // The cursor goes to the hex under the pointer and that hex becomes the brush.
    void OnRButtonDown(unsigned flags, Point point);

    // The pen and its tools (big_scroll_view_tools.cpp). Pen down at the cursor starts what
    // the document's tool does: a pencil stroke, a line or rectangle dragged from the cursor,
    // a fill. While it is down each move of the cursor extends the stroke along the hex line
    // from where it was, or drags the line's or rectangle's end, shown as a preview over the
    // map; pen up writes the line or rectangle. A second pen down while it is down (a held
    // key's repeat) lays the pencil's brush again where it is. Pen up while it is up (a release
    // that comes after LiftPen) does nothing.
    void PenDown();
    void PenUp();
    // Ends whatever the pen is doing as pen up does: the pencil's step ends, a dragged line or
    // rectangle is written (through the document's RunStep, which may start long work).
    // Nothing when the pen is up. For the window to call whenever the view stops getting
    // input, so that a release it will never see cannot leave the pen down.
    void LiftPen();
    // Escape: a line or rectangle being dragged is dropped, nothing written; true if one was.
    bool CancelDrag();
    // The hex under the cursor becomes the brush.
    void PickAtCursor();
    // Whether a line or rectangle (also the Select tool's) is being dragged, and the hexes the
    // line's or rectangle's preview paints.
    bool IsDragging() const { return m_stroke.active && m_stroke.tool != EditTool::pencil; }
    bool InPreview(int x, int y) const;

    // A block floating over the map (big_scroll_view_float.cpp), pasted or lifted by a move:
    // drawn over the map, outlined, moved by the arrows or the pointer, set down by Enter or a
    // click through the document's PlaceBlock, dropped by Escape. Nothing is written before it
    // is placed, and the pen does not paint meanwhile. A new map size drops it; losing the
    // focus or the pen does not.
    // The block's top-left hex lands on the cursor hex, or with `lifted` (a move of that
    // selection, whose hexes show as the brush clears them) the block starts where the
    // selection lies, held at the cursor hex. An empty block or no map floats nothing.
    bool StartFloating(std::shared_ptr<const CellBlock> block,
                       std::optional<Selection> lifted = std::nullopt);
    // Lifts the document's selection into a floating block held at map hex `grip`; false when
    // nothing is selected or it cannot be read. Called from a press of the left button, the
    // button's release sets it down, so that a drag moves the hexes.
    bool StartMoveFromSelection(Point grip);
    bool IsFloating() const { return m_float.block != nullptr; }
    const std::shared_ptr<const CellBlock>& FloatingBlock() const { return m_float.block; }
    // Where the floating block's top-left is to be placed (CellBlock::HexAt's `at`).
    Point FloatingAt() const { return m_float.at; }
    // The block turned or flipped in place: the same top-left, the grip kept.
    void ReplaceFloatingBlock(std::shared_ptr<const CellBlock> block);
    // Sets the block down (keepOriginal: a move leaves the lifted hexes as they were); it
    // floats on when the document could not start the step. False when nothing floats.
    bool PlaceFloating(bool keepOriginal);
    // Nothing written; true if a block floated.
    bool DropFloating();
    // Escape as the view takes it, the innermost thing first: a dragged line, rectangle or
    // selection rectangle, then a floating block, then the selection. False when there was
    // nothing to take back.
    bool Escape();
    // Draws the outline of a set of hexes: every side of a hex in the set whose neighbour
    // across it is not. `hexes` bounds the set, in hex units; `contains` answers for hexes
    // inside it.
    void DrawHexOutline(TextSurface& dc, const Rect& units, const Rect& hexes,
                        const std::function<bool(int x, int y)>& contains, COLORREF color);
    // The selection (big_scroll_view_select.cpp). The marching outline's next step, drawn at
    // once over what the view shows: only the outline's visible part is looked at. Nothing
    // without a selection.
    void StepOutline();
    // The rectangle the Select tool drags, in hex units (right and bottom outside); empty
    // when none is dragged.
    Rect SelectDragBox() const;

    // The cursor hex, on the map while there is one.
    int CursorX() const { return m_cursorX; }
    int CursorY() const { return m_cursorY; }
    // The map's last column and row; -1 without a map.
    int MaxX() const { return m_maxX; }
    int MaxY() const { return m_maxY; }
    // Whether the pen, the left button or Insert, is down.
    bool IsPenDown() const { return m_penDown; }
    // The metrics and ruler sizes are set by RecalcLayout; the ruler sizes only while the
    // rulers are shown. A hex is three character cells across, HexPitch, and two lines high.
    int HexPitch() const { return m_hexPitch; }
    int LineHeight() const { return m_lineHeight; }
    int RulerWidth() const { return m_rulerWidth; }
    int RulerHeight() const { return m_rulerHeight; }
    // The zoom's font; null before OnCreate.
    const Font* GetFont() const { return m_font.get(); }

private:
    bool m_showCoords = false;
    bool m_penDown = false;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_rulerWidth = 0;
    int m_rulerHeight = 0;
    int m_hexPitch = 0;
    int m_lineHeight = 0;
    std::unique_ptr<Font> m_font;
    int m_maxX = 0;
    int m_maxY = 0;
    bool m_inLayout = false;

    // Both maxima at least 0; SetMapSize(0, 0) and the start are the no-map state.
    bool HasMapSize() const { return m_maxX >= 0 && m_maxY >= 0; }
    // A font too small to measure leaves nothing to draw or hit.
    bool HasCells() const { return m_hexPitch / 3 > 0 && m_lineHeight > 0; }
    // The store's answer for (x, y): true inside the map; 15 outside or without a document.
    bool ReadCell(int x, int y, BYTE& cell);
    bool HexAt(const Rect& units, Point point, int& x, int& y) const;
    // Sets both bars' positions, as far as they go; true if either moved. Nothing is marked.
    bool SetScrollPositions(int horzPos, int vertPos);
    // Scrolls both bars to the positions given, as far as they go, and repaints what moved.
    void ScrollToUnits(int horzPos, int vertPos);
    // The cursor goes to (x, y), the stroke following, once any scrolling is done: the old
    // outline is marked where the scrolling has put it and the new one is drawn.
    void SetCursor(int x, int y);
    // CentreOn and JumpCursor: each axis on which the hex is out of sight, or every axis when
    // alwaysCentre, is scrolled to put the hex in the middle.
    void PlaceCursor(int x, int y, bool alwaysCentre);
    // These take the visible units, read once for a whole paint, and the surface to draw on;
    // the public forms read the units from the bars and draw onto the window.
    void GetHexOrigin(const Rect& units, int x, int y, int& px, int& py) const;
    // The top-left corner of the hex's first line.
    void GetHexTopLeft(const Rect& units, int x, int y, int& px, int& py) const;
    // The columns and rows, in hex units (right and bottom outside), that OnDraw looks at for
    // the clip rectangle: all that may reach it, so that a small clip costs little.
    Rect GetHexesNear(const Rect& clip, const Rect& units) const;
    // Whether DrawHex(x, y) may draw anything inside the clip rectangle.
    bool HexMayReach(const Rect& clip, const Rect& units, int x, int y) const;
    void DrawHex(TextSurface& dc, const Rect& units, int x, int y);
    void UpdateCursor(TextSurface& dc, const Rect& units);
    // The outline of the cursor at (x, y): its two character columns, left and right, each two
    // lines high.
    std::array<Rect, 2> GetCursorSides(const Rect& units, int x, int y) const;
    // The cursor's four slanted sides.
    void DrawCursorOutline(TextSurface& dc, const Rect& units);
    // The selection's marching outline, and the Select tool's dragged rectangle, along the
    // hex sides between hexes in and out of them, over the hexes in view that may reach the
    // clip rectangle (client pixels): a small repaint reads and draws only what it shows.
    void DrawOutlines(TextSurface& dc, const Rect& units, const Rect& clip);
    // All that drawing the cursor may touch: its outline and, while the pen is down, the
    // painted hex with the pieces DrawHex draws around it.
    Rect GetCursorReach(const Rect& units) const;
    // With rulers shown, whether the rectangle lies wholly beside and below them.
    bool InMapArea(const Rect& rect) const;
    void DrawPiece(TextSurface& dc, std::string_view text, int left, int top, int right,
                   int bottom, COLORREF color);
    void DrawRulerPieces(TextSurface& dc, int x, int y, int px, int py, bool edge,
                         const Rect& units);
    void SetPaneText(int pane, const std::string& text);
    // Where the picture shows only what the map decides, whatever the visible units: left of
    // the edge column and above the line where the last row's even columns end; the hexes
    // cover all of it. Beyond lie the edge column, its caps and the black past the last row,
    // which pixels moved by a scroll do not show rightly.
    Rect GetSettledArea(const Rect& units) const;
    // After pixels in the map area moved by dx, dy from the visible units `before`: marks what
    // they brought that is not right for the new units, besides the strip they uncovered.
    void InvalidateUnsettled(const Rect& before, int dx, int dy, const Rect& mapArea);

    // The cursor moved: the stroke follows it there along the hex line, or with along false
    // goes on from the hex it landed on alone; a dragged end moves there either way.
    void FollowCursor(bool along = true);
    // Lays the brush on every hex within the radius of each hex from `first` on, through the
    // step's writer; the cursor hex alone is drawn at once, more is marked for repainting.
    void LayBrush(const std::vector<Point>& hexes, std::size_t first);
    // Writes the brush over the runs, as far as they lie on the map.
    void WriteRuns(const std::vector<HexRun>& runs);
    // The runs of the dragged line with its brush, or the rows of the dragged rectangle.
    std::vector<HexRun> DragRuns() const;
    // Marks for repainting the hexes in the box, in hex units (right and bottom outside it),
    // as far as they can be seen.
    void InvalidateHexes(const Rect& box);
    // The pixels InvalidateHexes marks for the box, before clipping to the client area.
    Rect HexesPixels(const Rect& box) const;
    void InvalidatePreview();
    // The runs' box in hex units.
    static Rect BoxOf(const std::vector<HexRun>& runs);
    // The box of hexes between two corners, in hex units: right and bottom just outside it.
    static Rect BoxBetween(Point a, Point b);
    // The Select tools' pen down at the cursor: the Select tool's drag begins (or, inside the
    // selection with neither Shift nor Control held, a move: StartMoveFromSelection), the
    // Select Same tool's work starts. Pen up ends the drag.
    void StartSelecting(EditTool tool, Point cursor);
    void EndSelectDrag();
    // What Shift and Control held say: add, subtract, or a new selection.
    SelectHow HeldSelectHow() const;

    // What the pen is doing since it went down; a cancelled drag leaves it inactive.
    struct Stroke {
        bool active = false;
        EditTool tool = EditTool::pencil;
        Point anchor;  // where the pen went down
        Point last;    // where the stroke or the dragged end has got to
    };
    Stroke m_stroke;
    // The dragged line's runs, sorted by row and column, while a line is dragged.
    std::vector<HexRun> m_previewRuns;
    // How the Select tool's rectangle meets the selection, as the keys held at pen down said.
    SelectHow m_selectHow = SelectHow::replace;
    int m_outlinePhase = 0;

    // The floating block: null when none floats. The grip is the block hex, in the block's
    // own frame, that follows the pointer's hex. A move keeps the selection it lifted and the
    // block as it was lifted, at `liftedAt`, to show the lifted hexes cleared.
    struct Floating {
        std::shared_ptr<const CellBlock> block;
        Point at;
        Point grip;
        std::optional<Selection> lifted;
        std::shared_ptr<const CellBlock> liftedBlock;
        Point liftedAt;
        bool solid = false;  // no holes: its picture is the same wherever it floats
        // Lifted by a press of the left button: its release sets the block down, as a drag.
        bool placeOnRelease = false;
    };
    // Inside OnLButtonDown: a block that starts floating now was pressed, not commanded.
    bool m_pressing = false;
    Floating m_float;
    // The block hex of `block` placed at `at` that lands on map hex (x, y), if it holds one.
    static bool BlockHexAt(const CellBlock& block, Point at, int x, int y, Point& hex);
    // What the floating block shows at map hex (x, y) over the map's cell; false where it
    // shows the map.
    bool FloatingCellAt(int x, int y, BYTE mapCell, BYTE& cell) const;
    // The block placed at `at`, in hex units, as far as HexAt moves its hexes.
    static Rect BlockBox(const CellBlock& block, Point at);
    void InvalidateFloating();
    void DrawFloatingOutline(TextSurface& dc, const Rect& units, const Rect& clip);
    // The pointer's hex moved: the grip follows it.
    void FollowGrip();
    // The `at` that puts the grip on map hex `hex` (the inverse of HexAt for the grip).
    Point GripAt(Point hex) const;
    void MoveFloatingTo(Point at);
    // A move of a block with the same picture everywhere: the pixels inside it move with it
    // and only the rest of what it covered and covers is marked. False when they cannot.
    bool MoveFloatingPixels(Point at);
    // The pixels that only the block's own hexes draw when placed at `at`, outline and holes
    // left out, within the map area; empty when there are none.
    Rect FloatingInterior(const Rect& units, Point at) const;
    bool StartFloatingHeld(std::shared_ptr<const CellBlock> block,
                           std::optional<Selection> lifted, Point grip);
    // The keys a floating block takes: the arrows move it, Enter places it. False for others.
    bool FloatingKeyDown(ViewKey key);

    ViewWindow& m_window;
    ViewDocument* m_document = nullptr;
    StatusPanes* m_statusPanes = nullptr;
    CellRowCache m_rowCache;
};
