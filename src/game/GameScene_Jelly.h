// The game layer: every piece of state of one running level, and the operations on it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/TargeLayer_Jelly.h"
#include "engine/base/RefVector.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "level/LevelLimits.h"
#include "pieces/DaoJu_Jelly.h"
#include "pieces/FruitBlock_Jelly.h"
#include "pieces/FruitDJ_Jelly.h"
#include "pieces/FruitLine_Jelly.h"
#include "pieces/FruitType_Jelly.h"
#include "pieces/JellyMode.h"
#include "pieces/JellyMuBiao.h"

namespace engine {
class Button;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class LoadingBar;
class Label;
class ParticleSystem;
class Scene;
class Sprite;
class Text;
class TmxMap;
class Touch;
}  // namespace engine

class GameScene_Jelly : public engine::Layer {
public:
    static constexpr int kCols = 9;
    static constexpr int kRows = 27;
    static constexpr int kTargetCodes = 30;
    // Most entries a number-paddle target may ask for (one widget each).
    static constexpr int kMaxNumberEntries = level_limits::kMaxNumberEntries;

    // A new scene named "GAMESCENE" holding a set-up game layer for the
    // stored current level; null when the set-up fails (setupFailure() says
    // why), so the caller can stay on the screen it is on.
    static engine::Scene* createScene();
    // Why the latest set-up failed; empty after one that worked.
    static const std::string& setupFailure();

    GameScene_Jelly();
    ~GameScene_Jelly() override;
    // The set-up of a level; false (logged) when its map is missing or
    // unusable, since the board would be played without its fences, or when
    // its HUD gameDing.csb cannot be built or lacks lbMove, lbScore or
    // LoadingBar_1, which every turn writes.
    bool init() override;

    // --- shared across instances ---
    // Play is held: touch, countdown and pause button do nothing.
    static bool blPause;
    // A rewarded video offer is running or was taken in this level.
    static bool blVideo;

    // --- set-up, HUD, border and targets ---
    // Binds the HUD children of nodeDing; any of them may be missing.
    void getNode();
    // Bottom centre of cell (x, y) in board-node coordinates.
    engine::Vec2 getPostionByVec2(int x, int y) const;
    // The border around the present cells.
    void DrawBianKuang();
    // Shows the child named "DLGBK" of this node, if any.
    void ShowDlgBk();
    // Target counter index (1-based) of count, kind type, amount value.
    void AddMuBiao_Jelly(int count, int index, int type, int value);

    // --- level configuration ---
    // Parses the current level's configuration row into the layer.
    void Load_Level();
    // Splits text at every delimiter; empty pieces are kept.
    std::vector<std::string> split(const std::string& text, const std::string& delimiter) const;
    // The text between the first open and the first close delimiter, split at ",".
    std::vector<std::string> split(const std::string& text, const std::string& open,
                                   const std::string& close) const;

    // --- board population and map objects ---
    // Reads the level's map into LevelMap; false (reason logged and kept for
    // setupFailure()) when it is missing, does not parse or lacks a fence layer.
    bool loadLevelMap();
    // Keeps "level N cannot be set up: why" for setupFailure(), logs it and
    // returns false.
    bool refuseLevel(const std::string& why);
    // Fills the board grids and sprites from the layout row and LevelMap
    // (read by loadLevelMap when it is not there yet), then drops the map.
    void add_Fruits();
    // Reads paths, portals, hidden pictures and tutorial steps of the map.
    void GetVec_FromTmxObj(const engine::TmxMap& map);
    // Marks a portal cell: end 1 the entrance, 2 the exit.
    void RunChuanChong_Action(int x, int y, int end);

    // --- handlers bound by the set-up ---
    bool onTouch(engine::Touch* touch, engine::Event* event);
    void onMove(engine::Touch* touch, engine::Event* event);
    void onEnd(engine::Touch* touch, engine::Event* event);
    void onPause(engine::Ref* sender);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // The target dialog has left: play starts.
    void on_TargeLayerOver();

    // --- play: declared here, defined in the source file of each concern
    // (touch, preview, clear, props, obstacles, gravity, turn, flow,
    // tutorial) as it is built.
    // Touch and link selection.
    JellyMode* getSelModeFromAll(const engine::Vec2& point);
    // The pictures getSelModeFromAll tests, boxed once, for many look-ups
    // while no board child moves, changes its picture or comes and goes.
    using StartTargets = std::vector<std::pair<engine::Rect, engine::Node*>>;
    void collectStartTargets(StartTargets& out) const;
    // getSelModeFromAll(point) on the board the targets were taken from.
    JellyMode* getSelModeFromAll(const StartTargets& targets, const engine::Vec2& point);
    JellyMode* getSelModeFromZhouWei(const engine::Vec2& point);
    bool Test_LineLink(const engine::Vec2& a, const engine::Vec2& b);
    bool TestIsAdd(JellyMode* piece);
    // False only where TestIsAdd refuses p right after last whatever came
    // before last, in a chain that does not start on a from-mode piece and
    // does not hold p: what the two pieces alone decide, for searches that
    // try many neighbours.
    static bool MayFollow(const JellyMode& last, const JellyMode& p) {
        // Refused whatever the chain: a mao piece, and a from-mode piece that
        // is not the first. Accepted ones that look further back (a colour
        // prop last) count as may.
        if (p.GetType() == FT_DjMao || p.GetType() == FT_FromMode) return false;
        const FruitDJ_Jelly pj = p.GetDJType(), lj = last.GetDJType();
        if (pj == DJ_TongSe || pj == DJ_LianJie || lj == DJ_TongSe || lj == DJ_LianJie) return true;
        return last.GetType() == p.GetType();
    }
    void ProcessZhouWeiBianDJ(JellyMode* piece, bool toggle);
    void DrawSelFruits();
    // Clearing a link, scoring, prop creation.
    void Remove_SelFruits();
    void RunClearFruitsAction(JellyMode* piece, float index);
    void RunClearFruitsActionOver(engine::Node* node, bool done);
    void ClearDJTempAndNewDaoJu(JellyMode* piece);
    void ProcessNewDJ(float x, float y);
    void RunFlyAddDJ(const engine::Vec2& from, FruitDJ_Jelly dj, int order, int movesShown);
    JellyMode* GetDaoJuVec();
    void RunFly_Score(int points, const engine::Vec2& position, FruitType_Jelly kind, float delay);
    void updateMuBiao(FruitType_Jelly kind);
    void RunFlyClearNode(const std::string& picture, engine::Node* source, JellyMuBiao* target);
    // Prop effects.
    JellyMode* GetFruitFromVec(const engine::Vec2& cell, FruitDJ_Jelly dj, FruitType_Jelly kind);
    void Test_MaoClear();
    void RunMaoAction(float x, float y, int column, int row, int order);
    // Obstacle damage.
    void ProcessZhangAi_Jelly(int x, int y);
    void RunBing1Index2Action(FruitBlock_Jelly* block);
    void RunBing1Index1Action(FruitBlock_Jelly* block);
    void RunBing2Index2Action(FruitBlock_Jelly* block);
    void RunBing2Index1Action(FruitBlock_Jelly* block);
    void RunNiKuaiIndex2Action(FruitBlock_Jelly* block);
    void RunNiKuaiIndex1Action(FruitBlock_Jelly* block);
    void RunBlockIndex2Action(FruitBlock_Jelly* block);
    void RunBlockIndex1Action(FruitBlock_Jelly* block);
    void RunShuXianClearAction(const engine::Vec2& position);
    void RunBingDuClearAction(const engine::Vec2& position);
    bool Test_HideImgClear();
    void RunHideImg_Action(engine::Sprite* picture);
    // Gravity, sliding, refill.
    void TianKongHang_Jelly();
    void RunDownAction(JellyMode* piece);
    void RunDownAction(JellyMode* piece, int x, int y, int dx, int dy);
    int RunRightDown(JellyMode* piece, int x, int y);
    void ProcessDownAction(int x, int y);
    void CreateNewFruit_Jelly(int x, int y);
    bool Test_CreateNewFruit(float x, float y);
    void FromPathMove_Jelly();
    void SwapFruit_Jelly(const engine::Vec2& from, const engine::Vec2& to, bool isLast, int value);
    void MapMoveUp();
    // Turn resolution and reshuffle.
    void RunAllDownActionOver_Jelly();
    bool Test_HaveLink();
    void ChongXinBuJu();
    void GuaiWuChi_Jelly();
    void FruitNumberModeAutoMove_Jelly();
    int ProcessFruitCount_Jelly(bool commit);
    void DrawNumberPaddle(const engine::Vec2& point);
    void ProcessNumber_Paddle();
    // Level flow.
    void Test_Win();
    bool WinHouFengKuang();
    bool IsShowVideo();
    void on_ShowGameOver(int extra);
    void on_GifLayerOver();
    void on_TouchResume();
    void GetFruitInQuan();
    // Tutorial.
    void AddZheYan();
    void AddZheYan(int x, int y);
    void RemoveZheYan();
    bool TestIsHelpVec(JellyMode* piece);
    void HelpDlgOver();
    // Chain preview.
    void DrawNewDaoJu();
    void DrawSelectDJ();
    FruitDJ_Jelly ConvertDJ(FruitDJ_Jelly dj, int x, int y, bool preview);
    void AddFruitFromVec(const engine::Vec2& cell, FruitDJ_Jelly dj, FruitType_Jelly kind);

    // ======================= the member catalogue =======================

    // Geometry and view.
    engine::Size VisibleSize;
    float CellWidth = 0, CellHeight = 0;
    float OriginX = 0, OriginY = 0;
    float BoardScale = 0;
    int MinCol = 0, MaxCol = 0;
    int MinRow = 0, MaxRow = 0;
    int TopRow = 0;

    // The level's map, held from its reading until the population is done.
    std::unique_ptr<engine::TmxMap> LevelMap;

    // Counters and flags of a running level.
    int CurLevel = 0;
    int ColorCount = 0;
    std::vector<int> LevelColors;
    int MoveCount = 0;
    int MoveTotal = 0;
    bool blMoveMode = false;
    int Score = 0;
    int TargetScore = 0;
    int StarScore = 0;
    int StarCount = 0;
    int TargetCount[kTargetCodes] = {};
    int ActionCount = 0;
    int DownCount = 0;
    int ClearIndex = 0;
    int MaoCount = 0;
    int TurnCount = 0;
    int NoLinkCount = 0;
    int ModeCountIndex = 0;
    int ModeCountStart = 0;
    bool blModeCountAuto = false;
    engine::RefVector<JellyMode> vecModeCount;
    int MacNumberMin = 0, MacNumberMax = 0;
    bool blShowGif = false;
    bool blWin = false;
    bool blNeedMao = false;
    bool blFillDone = false;
    bool blGuaiWuAte = false;
    bool blGuaiWuDone = false;
    bool blModeCountPending = false;
    bool blPathPending = false;
    bool blHelpShown = false;

    // Board grids, [x][y]; plain pointers to children of nodeBoard.
    int FruitMap[kCols][kRows] = {};
    int HengLineMap[kCols][kRows] = {};
    int ShuLineMap[kCols][kRows] = {};
    JellyMode* ModeMap[kCols][kRows] = {};
    FruitBlock_Jelly* DiBlockMap[kCols][kRows] = {};
    FruitBlock_Jelly* BlockMap[kCols][kRows] = {};
    FruitLine_Jelly* HengLineSprites[kCols][kRows] = {};
    FruitLine_Jelly* ShuLineSprites[kCols][kRows] = {};

    // Lists (each holds a reference to its elements) and vectors.
    engine::RefVector<JellyMode> vecSelFruits;
    engine::RefVector<JellyMode> vecDJFruits;
    engine::RefVector<JellyMode> vecDownFruits;
    engine::RefVector<engine::Node> vecLinkLines;
    engine::RefVector<engine::Node> vecNewDJNodes;
    engine::RefVector<engine::Node> vecSelDJSprites;
    engine::RefVector<DaoJu_Jelly> vecNewDaoJu;
    engine::RefVector<JellyMuBiao> vecMuBiao;
    engine::RefVector<JellyMuBiao> vecNumberMuBiao;
    engine::RefVector<engine::Sprite> vecHideImgs;
    engine::RefVector<JellyMode> vecDJHitFruits;
    engine::RefVector<engine::ParticleSystem> vecDJParticles;
    engine::RefVector<engine::Sprite> vecZheYan;
    engine::RefVector<engine::Sprite> vecHelpSprites;
    std::vector<engine::Vec2> vecNewFruitPos;
    std::vector<engine::Vec2> vecZhangAiPos;
    std::vector<std::vector<engine::Vec2>> vecPaths;
    std::vector<std::vector<engine::Vec2>> vecHideImgCells;
    std::vector<std::vector<engine::Vec2>> vecHelpCells;
    std::vector<std::string> vecHelpFiles;
    std::vector<engine::Vec2> vecDownPos;
    std::vector<engine::Vec2> vecSlidePos;

    // Nodes and HUD (children of this layer, nodeDing or nodeBoard).
    engine::Node* nodeDing = nullptr;
    engine::Node* nodeBoard = nullptr;
    engine::Node* spTime = nullptr;
    engine::Node* spMove = nullptr;
    engine::Text* lbMove = nullptr;
    engine::Text* lbTarge = nullptr;
    engine::Text* lbScore = nullptr;
    engine::LoadingBar* barStar = nullptr;
    engine::Node* spStar11 = nullptr;
    engine::Node* spStar21 = nullptr;
    engine::Node* spStar31 = nullptr;
    engine::Sprite* spDlgBk = nullptr;
    engine::Sprite* spHand = nullptr;
    engine::Sprite* spNumberPaddle = nullptr;
    engine::Label* lbNumberPaddle = nullptr;
    engine::RefPtr<TargeLayer_Jelly> layerTarge;
    engine::RefPtr<engine::EventListenerTouchOneByOne> TouchListener;
    engine::RefPtr<engine::EventListenerCustom> BlockClearListener;
    engine::RefPtr<engine::EventListenerKeyboard> KeyListener;

    // --- steps of the population, callable alone by tests ---
    // Board geometry from the layout read into FruitMap.
    void computeGeometry();
    // Colours the cells of every path (count-down paths take the first colour).
    void markPathCells();
    // Creates the sprites of one cell from its code.
    void populateCell(int x, int y);
    // Entry i of LevelColors (the first when the level has too few).
    int colourAt(int i) const;
    // Adds one HUD counter per target code in use.
    void addTargets();
    // Tall maps: show the top nine rows first.
    void scrollToTop();
    // Road sprites along one path.
    void drawRoads(const std::vector<engine::Vec2>& path);

    // --- clear: calls into prop firing ---
    // Fires one prop preview standing on the cleared piece's cell.
    void FireDaoJu_Jelly(DaoJu_Jelly* preview, JellyMode* piece);

    // --- props: obstacles ---
    // Floor damage under the piece cleared at (x, y); a covered cell's floor is spared.
    void ProcessDiBlock_Jelly(int x, int y);
    // Damage to the fences on the four edges of cell (x, y) when the clear passes it.
    void ProcessShuXian_Jelly(int x, int y);

    // --- clear: helpers ---
    // Shows Score on lbScore and the star bar; lights the stars it passes.
    void showScoreAndStars();

    // --- link: helpers ---
    // Schedule key of the one-second countdown of a time-limited level,
    // started by the first touch that lands on a selectable piece.
    static constexpr const char* kCountdownKey = "UpdateCountdown";
    // One tick of that countdown (the elapsed time is not read).
    void UpdateCountdown(float elapsed);
    // Previews of the last preview rebuild, while the next one decides
    // which of them stay on the board.
    engine::RefVector<DaoJu_Jelly> vecOldDaoJu;

    // --- gravity: level end ---
    // Argument of the first on_ShowGameOver call; -1 while the level has not ended.
    int GameOverArg = -1;
    // A released chain's turn runs until its end-of-turn series has been
    // through: meanwhile the end of the time is left to the series, which
    // may still find the level won.
    bool blTurnPending = false;
    // Keeps the won play at once (score, best score, stars, the next level
    // open) in one store transaction, before the after-win bonus runs.
    void SaveWonLevel();
    // Moves or seconds are spent: keeps the score, then offers the video or ends the level.
    void OnBudgetSpent();

    // --- gravity: helpers ---
    // Reshuffles run since the level started.
    int ReshuffleCount = 0;
    // Test_LineLink on two cells given by column and row.
    bool CellsLinked(int x1, int y1, int x2, int y2);
    // The window column c is closed above row k by a fixed cell or a fence,
    // with only empty or missing cells in between.
    bool ColumnCappedAbove(int c, int k);
    // Arrival of a move from (x, y) by (dx, dy) carrying the grid value v.
    void FinishDownMove(JellyMode* piece, int x, int y, int dx, int dy, int v);
    // Slides in the banner that ends a level with no possible chain.
    void ShowNoMoreMatch();

    // --- tutorial: helpers ---
    // Where the hand's fingertip points for a step cell.
    engine::Vec2 HandPointOf(const engine::Vec2& cell) const;
    // Marks the step's picture shown and opens the help dialog for it (nothing for -1).
    void ShowHelpPicture(int step);
    // When play starts in a tutorial level: the current step's help picture.
    void ShowStartHelp();
    // The hand traces cells from the first, fades out and starts over, for ever.
    void RunHandLoop(const std::vector<engine::Vec2>& cells);

    // --- won: after-win sequence ---
    // Puts the props the after-win pass fires into vecSelFruits (every line
    // and area prop, the first same-colour one); true when there is one.
    bool CollectWinProps();
    // Up to five bonus flights of the remaining budget (a move, or five
    // seconds, each); true when at least one took off.
    bool StartBonusFlights();
    // Keeps the result, holds play and shows the won dialog.
    void OpenWonDialog();
    // The won dialog of this play has been opened.
    bool blWonShown = false;

    // --- gift: opening dialog and start of play ---
    // Play starts after the opening dialog: unpaused, the first help picture, a playable board.
    void StartPlay();
    // Puts the prop won in the gift dialog on the piece the dialog showed it on (a random piece
    // when that one can no longer take it) and forgets it.
    void PlaceGifProp();
    // Picks the piece the gift prop will land on, when the box opens, so the dialog can show the
    // prop on that piece's fruit; null when no piece can take it.
    JellyMode* ChooseGifReceiver();
    engine::RefPtr<JellyMode> gifReceiver;
    // Opens the gift dialog in place of the target dialog; false when it cannot be built.
    bool OpenGifLayer();

    // --- bot: queries shared by the release and the level bot ---
    // A released chain of that many pieces is played (not cancelled): three
    // or more (any after the win), and the current tutorial step's length.
    bool ChainCounts(int length) const;
    // Points of the chain piece cleared as number clearIndex of its chain (from 0).
    static int ChainPieceScore(int clearIndex) { return 5 * (clearIndex + 1); }
    // The budget left when the win was first seen (-1 before it), before the
    // after-win bonus spends it.
    int MovesLeftAtWin = -1;

    // --- tune: the possible-chain check by the touch's own rules ---
    // The finger may start a chain on the piece: the start search finds it,
    // it carries no prop that only joins chains, and its cell is reachable.
    bool StartsChain(const JellyMode& piece) const;
    // The board child found under the finger as a chain's start, or nullptr.
    JellyMode* StartPieceOf(engine::Node* child) const;
    // Some chain of three the handlers would accept is on the board; its
    // cells go to chain. Builds candidate chains in vecSelFruits (which must
    // be empty) and leaves it empty.
    bool FindPossibleChain(std::vector<engine::Vec2>& chain);
    // Where a piece's node goes so that its picture covers cell (x, y): the
    // cell's bottom centre for a piece standing on it, else the cell's centre
    // (from-mode pieces keep their centre anchor until they first fall).
    engine::Vec2 NodePointInCell(const JellyMode& piece, int x, int y) const;
};
