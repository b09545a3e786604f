// Creating the game layer and setting a level up, in the order play relies on.
#include <cstdlib>
#include <string>

#include "dialogs/TargeLayer_Jelly.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/TmxMap.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/BoardNode.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

// Both flags are static, so their values outlive a layer and pass from one level's scene to the
// next. init therefore sets them again: blVideo to false at the start, blPause to true once the
// board is built. While blPause is true the touch handlers do nothing, so play begins only when
// something clears it.
bool GameScene_Jelly::blPause = false;
bool GameScene_Jelly::blVideo = false;

namespace {
// Kept outside the layer, because a layer whose init failed is gone by the time the caller asks
// for the reason. Each init clears it first, so a reference taken from setupFailure shows the
// latest attempt, not the one it was taken for.
std::string& lastFailure() {
    static std::string text;
    return text;
}
}  // namespace

// On null, setupFailure holds the reason if the level map was at fault; it stays empty for other
// failures.
Scene* GameScene_Jelly::createScene() {
    GameScene_Jelly* layer = createAutoreleased<GameScene_Jelly>();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->setName("GAMESCENE");
    scene->addChild(layer);
    return scene;
}

const std::string& GameScene_Jelly::setupFailure() {
    return lastFailure();
}

bool GameScene_Jelly::loadLevelMap() {
    const LevelSource& source = LevelSource::current();
    LevelMap = source.loadMap(CurLevel);
    std::string why = source.mapError().empty() ? "its map cannot be read" : source.mapError();
    for (const char* fences : {"heng", "shu"})
        if (LevelMap && !LevelMap->layer(fences)) {
            why = std::string("its map has no \"") + fences + "\" layer";
            LevelMap.reset();
        }
    if (LevelMap) return true;
    return refuseLevel(why);
}

bool GameScene_Jelly::refuseLevel(const std::string& why) {
    lastFailure() = "level " + std::to_string(CurLevel) + " cannot be set up: " + why;
    VLOG("%s", lastFailure().c_str());
    return false;
}

GameScene_Jelly::GameScene_Jelly() = default;

// The key and touch callbacks capture this, so they must not stay registered once the layer is
// gone. The null checks cover a layer whose init returned before the listeners were made.
GameScene_Jelly::~GameScene_Jelly() {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (dispatcher) {
        if (TouchListener) dispatcher->removeEventListener(TouchListener.get());
        if (BlockClearListener) dispatcher->removeEventListener(BlockClearListener.get());
        if (KeyListener) dispatcher->removeEventListener(KeyListener.get());
    }
}

bool GameScene_Jelly::init() {
    lastFailure().clear();
    if (!Layer::init()) return false;

    // One seed per level, from the engine's wall clock so runs can be replayed.
    srand48(static_cast<long>(Director::getInstance().getWallMilliseconds()));

    blGuaiWuAte = blGuaiWuDone = false;
    VisibleSize = Director::getInstance().getVisibleSize();
    CellWidth = CellHeight = 60;
    OriginX = OriginY = 0;
    BoardScale = 0.98f;
    blWin = blHelpShown = blVideo = false;
    ActionCount = DownCount = MacNumberMin = MacNumberMax = ModeCountIndex = ModeCountStart = 0;
    blModeCountAuto = false;
    Score = 0;
    MoveCount = 23;
    ClearIndex = 0;
    blMoveMode = blShowGif = true;
    blFillDone = false;
    CurLevel = 4;
    MaoCount = TurnCount = NoLinkCount = StarCount = 0;
    blNeedMao = false;
    blModeCountPending = blPathPending = true;
    LevelColors.clear();
    for (int& t : TargetCount) t = -1;

    CurLevel = GameStore::getInt(GameKeys::kCurrentLevel, -1);
    if (!LevelSource::current().hasLevel(CurLevel)) {
        // A missing or stray stored level would index outside the tables.
        VLOG("no level %d, playing level 1", CurLevel);
        CurLevel = 1;
    }
    if (!loadLevelMap()) return false;

    const float w = VisibleSize.width, h = VisibleSize.height;
    if (Sprite* back = Sprite::create("gamebk1.jpg")) {
        back->setPosition(w / 2, h / 2);
        addChild(back);
        My_Class::ScaleSpriteXY(back);
    }

    // Every turn writes the moves and the score on the HUD: no level plays without it.
    nodeDing = NodeReader::createNode("gameDing.csb");
    if (!nodeDing) return refuseLevel("its HUD gameDing.csb cannot be built: " + NodeReader::getLastError());
    nodeDing->setContentSize(Size(w, 160));
    nodeDing->setPosition(w / 2, h - 160 / 2);
    addChild(nodeDing);
    Layout::applyLayout(nodeDing, Size(w, 160));
    My_Class::ScaleSpriteX(nodeDing);

    BoardNode* board = BoardNode::create();
    // The board's window of cells and its frame; pieces of the top row reach 6 units above their
    // cells, the frame 5 units beyond the cells.
    board->setClipBox([this] {
        constexpr float margin = 6;
        const float x0 = OriginX + (MinCol - 0.5f) * CellWidth - margin;
        const float y0 = OriginY + (MinRow - 0.5f) * CellHeight - margin;
        return Rect(x0, y0, (MaxCol - MinCol + 1) * CellWidth + 2 * margin,
                    (MaxRow - MinRow + 1) * CellHeight + 2 * margin);
    });
    // What lies on the board (frame, floor, pieces at rest and falling in, blocks, masks) and the
    // blasts of props stay inside it; the score pop-ups, the finger's bubble, the chain's hints
    // and the tutorial hand may reach past it.
    board->setCutRule([](const Node& n) {
        constexpr int kOverBoard = 20, kBlasts = 30;
        const int z = n.getLocalZOrder();
        return z < kOverBoard || (z == kBlasts && !dynamic_cast<const LabelAtlas*>(&n));
    });
    nodeBoard = board;
    nodeBoard->setAnchorPoint(Vec2(0.5f, 0.5f));
    nodeBoard->setScale(BoardScale);
    nodeBoard->setPosition((w - 0.98f * w) / 2, (h - 0.98f * h) / 2);
    addChild(nodeBoard, 5);

    spDlgBk = Sprite::create("dlgbk_jelly.png");
    spDlgBk->setPosition(w / 2, h / 2);
    addChild(spDlgBk, 80, "DLGBK");
    My_Class::ScaleSpriteXY(spDlgBk);
    spDlgBk->setVisible(false);

    spHand = Sprite::create("hand1_jelly.png");
    spHand->setPosition(-200, -200);
    spHand->setScale(0.8f);
    nodeBoard->addChild(spHand, 40);
    spHand->setVisible(false);

    spNumberPaddle = Sprite::create("numberpaddle_jelly.png");
    spNumberPaddle->setPosition(-200, -200);
    nodeBoard->addChild(spNumberPaddle, 20);
    lbNumberPaddle = Label::createWithBMFont("win_score.fnt", "0");
    if (lbNumberPaddle) {
        lbNumberPaddle->setAnchorPoint(Vec2(0.5f, 0.5f));
        Size bubble = spNumberPaddle->getContentSize();
        lbNumberPaddle->setPosition(bubble.width / 2, bubble.height / 2);
        spNumberPaddle->addChild(lbNumberPaddle);
    }

    getNode();
    const std::pair<const char*, const Node*> needed[] = {
        {"lbMove", lbMove}, {"lbScore", lbScore}, {"LoadingBar_1", barStar}};
    for (const auto& [name, node] : needed)
        if (!node) return refuseLevel(std::string("its HUD gameDing.csb has no ") + name);

    KeyListener = EventListenerKeyboard::create();
    KeyListener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(KeyListener.get(), this);

    TouchListener = EventListenerTouchOneByOne::create();
    TouchListener->setSwallowTouches(false);
    TouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouch(t, e); };
    TouchListener->onTouchMoved = [this](Touch* t, Event* e) { onMove(t, e); };
    TouchListener->onTouchEnded = [this](Touch* t, Event* e) { onEnd(t, e); };
    TouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onEnd(t, e); };

    BlockClearListener = EventListenerCustom::create("custom_event_blockclear", [](EventCustom* event) {
        // The damage code removes and counts the block itself; nothing to do.
        (void)static_cast<FruitBlock_Jelly*>(event->getUserData());
    });
    getEventDispatcher()->addEventListenerWithFixedPriority(BlockClearListener.get(), 1);

    getEventDispatcher()->addEventListenerWithSceneGraphPriority(TouchListener.get(), nodeBoard);

    layerTarge = TargeLayer_Jelly::create();
    if (layerTarge) {
        addChild(layerTarge.get(), 100);
        layerTarge->setVisible(false);
    }

    // Some levels open with the gift dialog; the target dialog then never shows.
    bool gifMissing = false;
    blShowGif = CurLevel > 3 && Tarn_AdSDK::hasGif() != 0;
    if (blShowGif)
        gifMissing = !OpenGifLayer();
    else if (layerTarge)
        layerTarge->setVisible(true);

    Load_Level();
    add_Fruits();
    DrawBianKuang();

    if (BoardScale == 0.8f) {
        nodeBoard->setPosition((w - 0.8f * w) / 2, (h - 0.8f * h) / 2);
        nodeBoard->setScale(0.8f);
    }

    blPause = true;
    Tarn_AdSDK::runGameStart(CurLevel);

    if (GameStore::getInt(GameKeys::kBackgroundMusic, 1) == 0) {
        Audio::instance().playMusic("gamemusic_jelly.mp3", true);
        GameStore::setInt(GameKeys::kBackgroundMusic, 1);
    }
    if (gifMissing) {
        // Nothing would ever hand over to play: start as if it had been closed unopened.
        VLOG("gift dialog cannot be built, level %d starts at once", CurLevel);
        on_TouchResume();
        on_GifLayerOver();
    } else if (!layerTarge) {
        // Nothing would ever hand over to play: start as if the intro had closed.
        VLOG("target dialog cannot be built, level %d starts at once", CurLevel);
        on_TargeLayerOver();
    }
    return true;
}

// Gives the point half a cell below the cell's centre, for pieces anchored at the middle of their
// bottom edge. With the origin at 0 and cells of 60, cell (3, 4) gives (180, 210).
Vec2 GameScene_Jelly::getPostionByVec2(int x, int y) const {
    return Vec2(OriginX + x * CellWidth, OriginY + y * CellHeight - CellHeight / 2);
}

// Picks the point by the piece's anchor, so both kinds sit in the same place: for cell (3, 4) a
// bottom-anchored piece gets (180, 210), any other the centre (180, 240).
Vec2 GameScene_Jelly::NodePointInCell(const JellyMode& piece, int x, int y) const {
    if (piece.getAnchorPoint() == Vec2(0.5f, 0)) return getPostionByVec2(x, y);
    return Vec2(OriginX + x * CellWidth, OriginY + y * CellHeight);
}

void GameScene_Jelly::ShowDlgBk() {
    if (Node* dim = getChildByName("DLGBK")) dim->setVisible(true);
}
