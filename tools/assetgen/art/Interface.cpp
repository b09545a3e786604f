// In-game HUD, every button pair and the dialog pictures (frames, titles, panels, stars, bars).
#include "tools/assetgen/art/Interface.h"

#include <cmath>

#include "tools/assetgen/art/Fruits.h"
#include "tools/assetgen/art/Palette.h"
#include "tools/assetgen/art/Ui.h"

namespace assetgen::art {

namespace {

// Draws either the filled part of a progress bar or the groove behind it. The groove has fixed
// colours and ignores color. The fill is a shaded pill with slanted stripes and a highlight
// clipped to its shape.
void bar(Output& out, const std::string& folder, const std::string& name, int w, int h, Rgb color,
         bool track) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Half the height gives fully round ends. Each inset outline takes its inset off the radius to
    // stay concentric.
    const double r = h / 2.0;
    if (track) {
        // The empty groove a bar fills.
        roundedRect(cr, 1, 1, w - 2, h - 2, r - 1);
        setVertical(cr, 0, hex(0x8a5a7a), h, hex(0xb98aa8), 0.85);
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // A faint dark strip over the upper part makes the groove look sunken.
        roundedRect(cr, 3, 3, w - 6, h * 0.4, r * 0.6);
        setColor(cr, {0, 0, 0}, 0.15);
        cairo_fill(cr);
    } else {
        roundedRect(cr, 2, 2, w - 4, h - 4, r - 2);
        setVertical(cr, 2, lighten(color, 0.35), h - 2, darken(color, 0.12));
        cairo_fill_preserve(cr);
        setColor(cr, darken(color, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Candy stripes.
        cairo_save(cr);
        // The stroke above used up the path, so the outline is built again to serve as the clip.
        roundedRect(cr, 2, 2, w - 4, h - 4, r - 2);
        cairo_clip(cr);
        // Stripes start at -h because each leans to the right: with h = 20 the first one's top
        // edge runs from -8 to 2 and so reaches the left end. They repeat every 24 pixels and are
        // 10 wide.
        for (double x = -h; x < w + h; x += h * 1.2) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + h * 0.5, h);
            cairo_line_to(cr, x + h * 1.1, 0);
            cairo_line_to(cr, x + h * 0.6, 0);
            cairo_close_path(cr);
        }
        setColor(cr, {1, 1, 1}, 0.18);
        // All stripes are filled in one go, under the clip that trims them to the pill.
        cairo_fill(cr);
        // Drawn before the restore so that the highlight is clipped as well.
        gloss(cr, w / 2.0, h * 0.3, w * 0.48, h * 0.25, 0.6);
        cairo_restore(cr);
    }
    save(out, folder, name, c);
}

// Draws a green tick from an outline laid out in units of about 100. At size 40 the scale is 0.4,
// which makes the mark 36 pixels wide and about 30 high.
void check(Canvas& c, double cx, double cy, double size) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100, size / 100);
    Shape s = [](cairo_t* k) {
        cairo_move_to(k, -44, -2);
        cairo_line_to(k, -26, -20);
        cairo_line_to(k, -10, -4);
        cairo_line_to(k, 28, -42);
        cairo_line_to(k, 46, -24);
        cairo_line_to(k, -10, 32);
        cairo_close_path(k);
    };
    softShadow(c, s, 0, 2, 2, 0.35);
    s(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x1f7a22));
    cairo_set_line_width(cr, 10);
    // The dark stroke comes first and the fill then hides its inner half. Of the 10 units, 5 stay
    // visible, or 2 pixels at size 40.
    cairo_stroke_preserve(cr);
    setVertical(cr, -42, hex(0xa8f56a), 32, hex(0x3cbf2a));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Writes the pictures of the bar shown during play. Each block has its own canvas, so the blocks
// can be reordered or changed without affecting each other.
void hud(Output& out) {
    const std::string f = "csb_ui/ui_ding";
    {
        // Top bar, 480 x 160: a candy shelf with room for the moves badge, targets and stars.
        Canvas c(480, 160);
        cairo_t* cr = c.cr();
        Shape s = [](cairo_t* k) {
            cairo_move_to(k, 0, 0);
            cairo_line_to(k, 480, 0);
            cairo_line_to(k, 480, 118);
            // The two curves mirror each other and meet at (240, 140). Their inner control points
            // share that y, so the lower edge passes the middle without a kink.
            cairo_curve_to(k, 400, 134, 300, 140, 240, 140);
            cairo_curve_to(k, 180, 140, 80, 134, 0, 118);
            cairo_close_path(k);
        };
        softShadow(c, s, 0, 5, 8, 0.35);
        // The shadow was given the shape as a function; the path has to be laid again for the
        // fill.
        s(cr);
        setVertical(cr, 0, hex(0xff9ec6), 140, hex(0xff6fa6));
        cairo_fill(cr);
        // Scalloped frosting edge.
        for (int i = 0; i < 16; ++i) {
            // Sixteen scallops centred at x 15 to 465. A radius of 13 at 30 pixel steps leaves 4
            // pixels between neighbours.
            const double x = 15 + i * 30;
            // A half sine wave follows the shelf's curved edge: about 118 at the first scallop and
            // 138 near the middle. The 2 pixels taken off keep the flat tops inside the shelf.
            const double y = 118 + 22 * std::sin(M_PI * x / 480) - 2;
            // With y pointing down, 0 to M_PI is the lower half of the circle, so the scallops
            // hang from the edge.
            cairo_arc(cr, x, y, 13, 0, M_PI);
            setColor(cr, hex(0xff5d98));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 104);
        // The shelf's lower curve again, moved up by 14: 104 for 118, 120 for 134 and 126 for 140.
        // Change both together to keep the line parallel to the edge.
        cairo_curve_to(cr, 80, 120, 180, 126, 240, 126);
        cairo_curve_to(cr, 300, 126, 400, 120, 480, 104);
        setColor(cr, {1, 1, 1}, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, 240, 14, 220, 16, 0.35);
        // Sprinkles.
        const uint32_t sprinkle[] = {0xffffff, 0xffe066, 0x8ee8ff, 0xb6ff8a};
        for (int i = 0; i < 24; ++i) {
            // The remainders scatter the sprinkles without random numbers, so each run draws the
            // same picture. Sprinkle 5 lands at x 10 + 485 % 470 = 25 and y 8 + 265 % 96 = 81. y
            // never passes 103, which keeps them above the curved edge.
            const double x = 10 + (i * 97) % 470, y = 8 + (i * 53) % 96;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, i * 0.9);
            roundedRect(cr, -4, -1.5, 8, 3, 1.5);
            // Only the turn is undone here; the path stays and is filled in the next lines.
            cairo_restore(cr);
            setColor(cr, hex(sprinkle[i % 4]), 0.55);
            cairo_fill(cr);
        }
        save(out, f, "ui_ding_jelly.png", c);
    }
    // The fill is 4 pixels smaller both ways than its groove, ui_jindu_track.png at 184 x 24, so
    // centred in it 2 pixels show all round.
    bar(out, f, "ui_jindu_jelly.png", 180, 20, ui::gold(), false);
    {
        // Targets shelf inside the HUD.
        Canvas c(230, 78);
        cairo_t* cr = c.cr();
        roundedRect(cr, 3, 3, 224, 70, 24);
        setVertical(cr, 3, hex(0xfffafc), 73, hex(0xffe4ef));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xd94f88));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, 115, 14, 100, 9, 0.6);
        save(out, f, "ui_mubiaobk1.png", c);
    }
    {
        // Round badge behind the moves / seconds counter.
        Canvas c(104, 104);
        cairo_t* cr = c.cr();
        // The circle reaches from y 4 to 96, the range of the gradient. Its centre is 2 pixels
        // above the canvas middle, which leaves more room at the bottom for the shadow.
        Shape s = [](cairo_t* k) { cairo_arc(k, 52, 50, 46, 0, 2 * M_PI); };
        softShadow(c, s, 0, 3, 4, 0.35);
        s(cr);
        setVertical(cr, 4, hex(0x8fe3ff), 96, hex(0x3b9cf0));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x1d5fa8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, 52, 50, 38, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.7);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        gloss(cr, 52, 24, 30, 14, 0.6);
        save(out, f, "ui_mubiaobk2.png", c);
    }
    // Caption tags that say what each HUD number is: a small solid pill, so a tag laid over a
    // badge's rim reads as a label of its own rather than text cut by the rim.
    auto tag = [&](const std::string& name, const std::string& text, int w, Rgb edge) {
        // The tag's height is fixed and only the width varies. The pill is 24 high with a radius
        // of 12, so its ends are half circles.
        Canvas c(w, 30);
        cairo_t* cr = c.cr();
        roundedRect(cr, 2, 3, w - 4, 24, 12);
        setVertical(cr, 3, hex(0xfffdf6), 27, hex(0xffeedd));
        cairo_fill_preserve(cr);
        setColor(cr, edge);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        TextStyle style = titleText(17);
        // The text takes a darker shade of the edge colour, so one argument sets the look of the
        // whole tag.
        style.top = style.bottom = darken(edge, 0.15);
        style.outline = {1, 1, 1};
        style.outlineWidth = 0;
        style.shadowAlpha = 0;
        // The text is given 14 pixels less than the tag's width, 70 for a tag of 84, to keep it
        // off the round ends.
        drawText(c, text, w / 2.0, 15, style, w - 14);
        save(out, f, name, c);
    };
    // Both counter tags have the same size and use the round badge's rim colour, so either one
    // fits the same place. The target tag likewise repeats the rim of the targets shelf.
    tag("ui_move_jelly.png", "Moves", 84, hex(0x1d5fa8));
    tag("ui_time_jelly.png", "Time", 84, hex(0x1d5fa8));
    tag("ui_cap_target.png", "Target", 84, hex(0xd94f88));
    tag("ui_cap_score.png", "Score", 76, hex(0xc0601a));
    bar(out, f, "ui_jindu_track.png", 184, 24, ui::gold(), true);
    {
        Canvas c(36, 36);
        // The two stars differ only in the last argument. Equal size and centre mean that one can
        // replace the other without a jump.
        drawStar(c, 18, 18, 16, false);
        save(out, f, "ui_xing_jelly.png", c);
        Canvas l(36, 36);
        drawStar(l, 18, 18, 16, true);
        save(out, f, "ui_xing_jelly1.png", l);
    }
    {
        Canvas c(42, 38);
        check(c, 21, 20, 40);
        save(out, f, "gou_jelly.png", c);
    }
    saveButtonPair(out, f, "btpause_jelly.png", "btpause2_jelly.png", 66, 66,
                   buttonStyle(ButtonShape::Round, hex(0xffa63d), Icon::Pause));
}

// Writes the button faces outside the HUD. Each pair comes from one size and one style, so its two
// faces cannot drift apart in shape, icon or caption.
void buttons(Output& out) {
    const Rgb green = ui::green(), blue = ui::sky(), pink = ui::candy(), orange = hex(0xffa63d),
              red = hex(0xff5a5a), purple = ui::grape(), gold = ui::gold();
    const ButtonShape round = ButtonShape::Round, pill = ButtonShape::Pill;
    // Failed dialog.
    saveButtonPair(out, "csb_ui/ui_gameover", "btmenu_jelly.png", "btmenu2_jelly.png", 96, 96,
                   buttonStyle(round, blue, Icon::Home));
    saveButtonPair(out, "csb_ui/ui_gameover", "btrestart1_over_jelly.png", "btrestart2_over_jelly.png", 210,
                   80, buttonStyle(pill, green, Icon::Restart, false, "Retry"));
    // Gift dialog.
    saveButtonPair(out, "csb_ui/ui_gif", "bt_gif_play.png", "bt_gif_play2.png", 210, 80,
                   buttonStyle(pill, green, Icon::Play, false, "Play"));
    saveButtonPair(out, "csb_ui/ui_gif", "btgifplay1.png", "btgifplay2.png", 210, 80,
                   buttonStyle(pill, orange, Icon::Gift, false, "Open"));
    saveButtonPair(out, "csb_ui/ui_help", "button_next1.png", "button_next2.png", 170, 66,
                   buttonStyle(pill, green, Icon::None, false, "Got it!"));
    // Main menu.
    saveButtonPair(out, "csb_ui/ui_menu", "btmore.png", "btmore2.png", 84, 84,
                   buttonStyle(round, purple, Icon::More));
    saveButtonPair(out, "csb_ui/ui_menu", "btmusicon_jelly.png", "btmusicon2_jelly.png", 76, 76,
                   buttonStyle(round, blue, Icon::Music));
    // The off state repeats the on button's size and icon in grey, with the extra flag set, so a
    // toggle can swap pictures in place. The sound pair below does the same.
    saveButtonPair(out, "csb_ui/ui_menu", "btmusicoff_jelly.png", "btmusicoff2_jelly.png", 76, 76,
                   buttonStyle(round, ui::grey(), Icon::Music, true));
    saveButtonPair(out, "csb_ui/ui_menu", "btsoundon_jelly.png", "btsoundon2_jelly.png", 76, 76,
                   buttonStyle(round, blue, Icon::Sound));
    saveButtonPair(out, "csb_ui/ui_menu", "btsoundoff_jelly.png", "btsoundoff2_jelly.png", 76, 76,
                   buttonStyle(round, ui::grey(), Icon::Sound, true));
    saveButtonPair(out, "csb_ui/ui_menu", "btplay1_jelly.png", "btplay2_jelly.png", 250, 104,
                   buttonStyle(pill, green, Icon::Play, false, "Play", 46));
    saveButtonPair(out, "csb_ui/ui_menu", "btrank_jelly.png", "btrank2_jelly.png", 84, 84,
                   buttonStyle(round, gold, Icon::Trophy));
    saveButtonPair(out, "csb_ui/ui_menu", "btrate1_jelly.png", "btrate2_jelly.png", 84, 84,
                   buttonStyle(round, pink, Icon::Heart));
    // Pause dialog.
    saveButtonPair(out, "csb_ui/ui_pause", "btmenu_icon_jelly.png", "btmenu2_icon_jelly.png", 80, 80,
                   buttonStyle(round, blue, Icon::Home));
    saveButtonPair(out, "csb_ui/ui_pause", "btrestart_icon1_jelly.png", "btrestart_icon2_jelly.png", 80, 80,
                   buttonStyle(round, orange, Icon::Restart));
    // Shared.
    saveButtonPair(out, "csb_ui/ui_pub", "back_jelly.png", "back2_jelly.png", 76, 76,
                   buttonStyle(round, orange, Icon::Back));
    saveButtonPair(out, "csb_ui/ui_pub", "btclose_jelly.png", "btclose2_jelly.png", 64, 64,
                   buttonStyle(round, red, Icon::Close));
    // Rate dialog.
    saveButtonPair(out, "csb_ui/ui_rate", "btlikeit.png", "btlikeit2.png", 230, 82,
                   buttonStyle(pill, pink, Icon::Heart, false, "Rate us"));
    // Video dialog: the third face is the disabled play button.
    saveButtonPair(out, "csb_ui/ui_video", "btgoldbuy1.png", "btgoldbuy2.png", 210, 80,
                   buttonStyle(pill, gold, Icon::Star, false, "Get"));
    saveButtonPair(out, "csb_ui/ui_video", "btvideo_jelly.png", "btvideo2_jelly.png", 230, 82,
                   buttonStyle(pill, green, Icon::Video, false, "Watch"));
    {
        // saveButtonPair writes just two files, so the third face is drawn directly. It has to
        // keep the 230 x 82 size and the caption of the pair above.
        Canvas c(230, 82);
        drawButton(c, buttonStyle(pill, ui::grey(), Icon::Video, false, "Watch"), true);
        save(out, "csb_ui/ui_video", "btvideo3_jelly.png", c);
    }
    // Won dialog.
    saveButtonPair(out, "csb_ui/ui_win", "btnext.png", "btnext2.png", 96, 96,
                   buttonStyle(round, green, Icon::Next));
    saveButtonPair(out, "csb_ui/ui_win", "btrestart_jelly.png", "btrestart2_jelly.png", 96, 96,
                   buttonStyle(round, orange, Icon::Restart));
    {
        // The news dot of the more-games button.
        Canvas c(30, 30);
        cairo_t* cr = c.cr();
        // Radius 12 plus half the 2.5 rim reaches 13.25, inside the 15 available from the centre.
        cairo_arc(cr, 15, 15, 12, 0, 2 * M_PI);
        setVertical(cr, 3, hex(0xff8080), 27, hex(0xe01030));
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Style values go by position here too and must follow TextStyle's member order.
        drawText(c, "!", 15, 15, {16, {1, 1, 1}, {1, 1, 1}, hex(0x90101c), 0, 0, 0});
        save(out, "csb_ui/ui_menu", "btmore_01.png", c);
    }
}

// Draws an empty dialog card. The panel is inset 8 pixels at the top and sides but 14 at the
// bottom: a 400 x 420 picture holds a panel from (8, 8) to (392, 406). Anything placed by the
// picture's edges has to allow for this.
void frame(Output& out, const std::string& folder, const std::string& name, int w, int h, Rgb color) {
    Canvas c(w, h);
    drawPanel(c, color, 8, 8, w - 16, h - 22, 34);
    save(out, folder, name, c);
}

// Draws a title ribbon. Width and height reach the drawing only through the canvas, so a narrower
// title is made by passing a smaller w, as several dialogs do.
void ribbon(Output& out, const std::string& folder, const std::string& name, const std::string& text,
            Rgb color, int w = 360, int h = 96) {
    Canvas c(w, h);
    drawRibbon(c, text, color);
    save(out, folder, name, c);
}

void plaque(Output& out, const std::string& folder, const std::string& name, int w, int h, Rgb color,
            const std::string& text = "") {
    // A rounded inset plate that a label is drawn over.
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    // Dark at the top and light at the bottom, the reverse of the bar's fill, so the plate looks
    // pressed in.
    setVertical(cr, 2, darken(color, 0.1), h - 2, lighten(color, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, darken(color, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundedRect(cr, 6, 5, w - 12, (h - 10) * 0.45, (h - 10) * 0.22);
    setColor(cr, {0, 0, 0}, 0.1);
    cairo_fill(cr);
    // Without a text the plate stays blank. Otherwise the letters are half the plate's height, 24
    // for a plate of 48, and get 8 pixels of margin on each side.
    if (!text.empty()) drawText(c, text, w / 2.0, h / 2.0, titleText(h * 0.5), w - 16);
    save(out, folder, name, c);
}

// Writes the dialog pictures, grouped by dialog. Pictures that stand in for one another, such as
// titles, prop names and stars, share a size within their group, so keep the sizes equal when
// changing one.
void dialogs(Output& out) {
    {
        // Full-screen dim behind dialogs (stretched to the visible area).
        Canvas c(480, 800);
        cairo_rectangle(c.cr(), 0, 0, 480, 800);
        setColor(c.cr(), hex(0x1a0d26), 0.62);
        cairo_fill(c.cr());
        save(out, "background", "dlgbk_jelly.png", c);
    }
    // Failed.
    ribbon(out, "csb_ui/ui_gameover", "gameovertitle.png", "Level Failed", hex(0x8f8ab0));
    // Smaller than the usual 360 x 96 ribbon.
    ribbon(out, "csb_ui/ui_gameover", "gameovertitle1.png", "Try Again!", ui::coral(), 300, 84);
    // Gift.
    frame(out, "csb_ui/ui_gif", "gifkuang.png", 400, 420, ui::grape());
    plaque(out, "csb_ui/ui_gif", "gif_level.png", 170, 48, hex(0xffd0e4));
    // Names of the prop the opened box gives, shown under it.
    plaque(out, "csb_ui/ui_gif", "gif_prop_row.png", 230, 48, ui::gold(), "Row Blast");
    // The four prop names have one size and colour; only the words differ, so any of them fits the
    // same spot.
    plaque(out, "csb_ui/ui_gif", "gif_prop_column.png", 230, 48, ui::gold(), "Column Blast");
    plaque(out, "csb_ui/ui_gif", "gif_prop_area.png", 230, 48, ui::gold(), "Area Blast");
    plaque(out, "csb_ui/ui_gif", "gif_prop_colour.png", 230, 48, ui::gold(), "Colour Blast");
    {
        // Badge over the box: a free gift for watching.
        Canvas c(150, 56);
        cairo_t* cr = c.cr();
        roundedRect(cr, 3, 3, 144, 48, 16);
        setVertical(cr, 3, hex(0xfff06a), 51, hex(0xffb21f));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xa85a00));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The icon is centred at x 30 and the word at 92, so they sit side by side. Icon, rim and
        // text outline share one brown; change them together.
        drawIcon(c, Icon::Video, 30, 27, 30, hex(0xa85a00));
        TextStyle ts = titleText(22);
        ts.outline = hex(0xa85a00);
        drawText(c, "Free!", 92, 27, ts);
        save(out, "csb_ui/ui_gif", "gif_ad.png", c);
    }
    {
        // Tap area over the gift box: a glowing gift icon.
        Canvas c(110, 110);
        // The glow has to come before the icon to stay behind it. Its radius of 54 just fits the
        // 55 pixels from centre to edge.
        glow(c.cr(), 55, 55, 54, ui::gold(), 0.7);
        drawIcon(c, Icon::Gift, 55, 58, 70, ui::grape());
        save(out, "csb_ui/ui_gif", "btGif.png", c);
    }
    // Menu extras.
    {
        // Marker of the icon advertisement (never shown).
        Canvas c(100, 100);
        roundedRect(c.cr(), 4, 4, 92, 92, 22);
        setColor(c.cr(), {1, 1, 1}, 0.5);
        cairo_fill(c.cr());
        save(out, "csb_ui/ui_menu", "icontui2_jelly.png", c);
    }
    // Pause.
    frame(out, "csb_ui/ui_pause", "pausekuang_jelly.png", 400, 440, ui::sky());
    ribbon(out, "csb_ui/ui_pause", "pausetitle01.png", "Paused", hex(0x4f9df5));
    // Shared.
    {
        // Reserved banner size; never shown.
        Canvas c(480, 75);
        cairo_rectangle(c.cr(), 0, 0, 480, 75);
        setColor(c.cr(), hex(0x303040), 0.4);
        cairo_fill(c.cr());
        save(out, "csb_ui/ui_pub", "adBanner_jelly.png", c);
    }
    {
        // Box behind a native advertisement.
        Canvas c(440, 260);
        cairo_t* cr = c.cr();
        roundedRect(cr, 4, 4, 432, 252, 22);
        // Slightly see-through, so a little of what lies behind the box still shows.
        setColor(cr, {1, 1, 1}, 0.92);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xd94f88));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        save(out, "csb_ui/ui_pub", "ui_nativebk.png", c);
    }
    // Rate.
    frame(out, "csb_ui/ui_rate", "ratekuang.png", 400, 360, ui::candy());
    // The card's question; narrow enough to leave the close button free.
    ribbon(out, "csb_ui/ui_rate", "ratetitle.png", "Enjoying it?", ui::candy(), 290, 90);
    {
        // Strip of five stars on the rate card.
        Canvas c(320, 86);
        cairo_t* cr = c.cr();
        roundedRect(cr, 3, 3, 314, 80, 30);
        setColor(cr, hex(0xffe2ee));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xe0689a));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Centres run from x 40 to 280, symmetric about the middle at 160. A radius of 25 at 60
        // pixel steps leaves about 10 pixels between stars.
        for (int i = 0; i < 5; ++i) drawStar(c, 40 + i * 60, 43, 25, true);
        save(out, "csb_ui/ui_rate", "ratekuangbk.png", c);
    }
    // Target intro.
    ribbon(out, "csb_ui/ui_target", "targetitle.png", "Targets", ui::mint());
    frame(out, "csb_ui/ui_target", "targetkuang_jelly.png", 420, 300, ui::mint());
    // The level's budget in the target intro, readable without a number: a hand on a moves badge
    // and "Limited Moves", or a clock and "Beat the Clock".
    for (int timed = 0; timed < 2; ++timed) {
        // Both versions share canvas, pill and badge and differ only in the symbol, the words and
        // the file name, so either fits the same place in the dialog.
        Canvas c(260, 52);
        cairo_t* cr = c.cr();
        const Rgb blue = hex(0x1d5fa8);
        roundedRect(cr, 3, 5, 254, 42, 21);
        setVertical(cr, 5, hex(0xfffdf6), 47, hex(0xe6f4ff));
        cairo_fill_preserve(cr);
        setColor(cr, blue);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The badge covers the pill's left end: it spans y 3 to 49, while the pill spans 5 to 47,
        // so it stands out a little above and below.
        cairo_arc(cr, 28, 26, 23, 0, 2 * M_PI);
        setVertical(cr, 3, hex(0x8fe3ff), 49, hex(0x3b9cf0));
        cairo_fill_preserve(cr);
        setColor(cr, blue);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (timed) {
            cairo_arc(cr, 28, 26, 14, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            setColor(cr, blue);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // Each hand starts with its own move to the centre, so the two lines stay separate
            // sub-paths. The longer points straight up, the shorter to the lower right.
            cairo_move_to(cr, 28, 26);
            cairo_line_to(cr, 28, 16);
            cairo_move_to(cr, 28, 26);
            cairo_line_to(cr, 35, 29);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            cairo_save(cr);
            // The point (52, 58) of the hand outline should land on the badge's centre (28, 26).
            // After scaling it lies at (18.72, 20.88), so the origin moves to (9.28, 5.12).
            cairo_translate(cr, 28 - 52 * 0.36, 26 - 58 * 0.36);
            cairo_scale(cr, 0.36, 0.36);
            handPath(cr);
            // Undoing the scale before painting keeps the outline below at a full 2 pixels; under
            // the scale it would be 0.72.
            cairo_restore(cr);
            setColor(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            setColor(cr, blue);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        TextStyle ts = titleText(22);
        ts.outline = blue;
        // Centred at x 152 with a width of 190, the caption can take x 57 to 247. That clears the
        // badge, whose circle ends at 51, and the pill's right end at 257.
        drawText(c, timed ? "Beat the Clock" : "Limited Moves", 152, 26, ts, 190);
        save(out, "csb_ui/ui_target", timed ? "target_time.png" : "target_moves.png", c);
    }
    {
        // Slot behind one target in the intro.
        Canvas c(80, 96);
        cairo_t* cr = c.cr();
        // The slot spans y 3 to 93, the same range as its gradient.
        roundedRect(cr, 3, 3, 74, 90, 18);
        setVertical(cr, 3, hex(0xffffff), 93, hex(0xe4f7ef));
        cairo_fill_preserve(cr);
        setColor(cr, darken(ui::mint(), 0.3));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        save(out, "csb_ui/ui_target", "targetkuang2_jelly.png", c);
    }
    // Video bonus.
    frame(out, "csb_ui/ui_video", "videokuang.png", 400, 420, hex(0xffa63d));
    // Narrower than the other titles: the close button sits on the frame's top right corner.
    ribbon(out, "csb_ui/ui_video", "videotitlemove.png", "More Moves?", hex(0xff8a3d), 290);
    // Same width and colour as the moves title, so the dialog can show either in one place.
    ribbon(out, "csb_ui/ui_video", "videotitletime.png", "More Time?", hex(0xff8a3d), 290);
    bar(out, "csb_ui/ui_video", "video_jindu2_jelly.png", 300, 24, ui::coral(), false);
    // The groove is 10 wider and 8 higher than the 300 x 24 fill above, a margin of 5 at the sides
    // and 4 above and below. The empty colour is fine because a groove ignores it.
    bar(out, "csb_ui/ui_video", "video_jindu3_jelly.png", 310, 32, {}, true);
    // The counter picks the picture: 0 is the moves bonus and 1 the seconds bonus. Number, caption
    // and file name each test it, so all three must use the same sense.
    for (int moves = 0; moves < 2; ++moves) {
        // The offered bonus: +5 moves or +20 seconds.
        Canvas c(170, 110);
        cairo_t* cr = c.cr();
        Shape s = [](cairo_t* k) { roundedRect(k, 6, 6, 158, 96, 30); };
        softShadow(c, s, 0, 3, 4, 0.3);
        s(cr);
        // The gradient ends at 102, the bottom of the 96 high plate that starts at 6.
        setVertical(cr, 6, hex(0x9ae8ff), 102, hex(0x3b9cf0));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x1d5fa8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, 85, 24, 68, 14, 0.55);
        // The figure is centred at y 46 and its unit at 84, so both lines fit on the plate, which
        // ends at 102.
        drawText(c, moves == 0 ? "+5" : "+20", 85, 46, titleText(44));
        drawText(c, moves == 0 ? "moves" : "seconds", 85, 84, titleText(20));
        save(out, "csb_ui/ui_video", moves == 0 ? "video_moves_jelly.png" : "video_time_jelly.png", c);
    }
    // Slides over a board where no chain is possible any more, before the failed dialog.
    ribbon(out, "other", "no-more-match_jelly.png", "No More Matches!", hex(0x8f7bff), 420, 110);
    // Won.
    frame(out, "csb_ui/ui_win", "winkuang.png", 400, 440, hex(0xffc629));
    // Wider than the other dialog titles, yet still 20 pixels narrower than the 400 wide frame.
    ribbon(out, "csb_ui/ui_win", "wintitle.png", "Level Complete!", hex(0xff6fa6), 380, 100);
    plaque(out, "csb_ui/ui_win", "winlevel.png", 150, 46, hex(0xffe9a6), "Level");
    // This plate and the next carry no text, unlike the one above, which has its word painted in.
    plaque(out, "csb_ui/ui_win", "winpanel.png", 300, 70, hex(0xfff0c4));
    plaque(out, "csb_ui/ui_win", "winpanel1.png", 220, 52, hex(0xffd8e8));
    {
        // Two canvases with the star at the same centre and size, so the second picture covers the
        // first exactly when laid over it.
        Canvas e(96, 96);
        drawStar(e, 48, 48, 42, false);
        save(out, "csb_ui/ui_win", "winxing0.png", e);
        Canvas l(96, 96);
        drawStar(l, 48, 48, 42, true);
        save(out, "csb_ui/ui_win", "winxing1.png", l);
    }
}

}  // namespace

// Runs the three groups one after another. They share nothing but the output, and none reads what
// another wrote, so their order has no effect on the pictures.
void generateInterfacePictures(Output& out) {
    hud(out);
    buttons(out);
    dialogs(out);
}

}  // namespace assetgen::art
