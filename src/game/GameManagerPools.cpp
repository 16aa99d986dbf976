// The fifteen pools of GameManager and the spawning operations that place their elements.
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "game/stairs/FadingStairController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"
#include "game/stairs/TextMeshController.h"

namespace game {

StairController& GameManager::GetStairControl() {
    return listStairControl.Get(*stairTemplate);
}

ObstacleController& GameManager::GetObstacleControl() {
    // Only a new copy draws its shape; a reused obstacle keeps the one it was made with.
    return listObstacleControl.Get([this]() -> const engine::GameObject& {
        int index = engine::Random::Range(0, static_cast<int>(obstacleTemplates.size()));
        return *obstacleTemplates[static_cast<std::size_t>(index)];
    });
}

ItemController& GameManager::GetCoinControl() {
    return listCoinControl.Get(*coinTemplate);
}

ItemController& GameManager::GetBonusScoreControl() {
    return listBonusScoreControl.Get(*bonusScoreTemplate);
}

ItemController& GameManager::GetHeartControl() {
    return listHeartControl.Get(*heartTemplate);
}

ItemController& GameManager::GetMagnetControl() {
    return listMagnetControl.Get(*magnetTemplate);
}

ItemController& GameManager::GetMysteryBoxControl() {
    return listMysteryBoxControl.Get(*mysteryBoxTemplate);
}

TextMeshController& GameManager::GetTextMeshControl() {
    return textMeshControl.Get(*textMeshTemplate);
}

FadingStairController& GameManager::GetFadingStairControl() {
    return listFadingStairControl.Get(*fadingStairTemplate);
}

engine::ParticleSystem& GameManager::GetCoinExplode() {
    return listCoinExplode.Get(*coinExplodeTemplate);
}

engine::ParticleSystem& GameManager::GetMysteryExplode() {
    return listMysteryBoxExplode.Get(*mysteryBoxExplodeTemplate);
}

engine::ParticleSystem& GameManager::GetBonusScoreExplode() {
    return listBonusScoreExplode.Get(*bonusScoreExplodeTemplate);
}

engine::ParticleSystem& GameManager::GetHeartExplode() {
    return listHeartExplode.Get(*heartExplodeTemplate);
}

engine::ParticleSystem& GameManager::GetMagnetExplode() {
    return listMagnetExplode.Get(*magnetExplodeTemplate);
}

engine::ParticleSystem& GameManager::GetCubeExplode() {
    return listCubeExplode.Get(*cubeExplodeTemplate);
}

void GameManager::PlaceOnStair(engine::GameObject& object, glm::vec3 localPos,
                               engine::Transform& parent) {
    object.transform().SetParent(&parent, true);
    object.SetActive(true);
    object.transform().localPosition = localPos;
}

void GameManager::CreateObstacle(glm::vec3 localPos, engine::Transform& parent) {
    ObstacleController& obstacle = GetObstacleControl();
    PlaceOnStair(obstacle.gameObject(), localPos, parent);
    obstacle.transform().SetEulerAngles(glm::vec3(0.0f, 45.0f, 0.0f));
}

void GameManager::CreateCoin(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(GetCoinControl().gameObject(), localPos, parent);
}

void GameManager::CreateBonusScore(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(GetBonusScoreControl().gameObject(), localPos, parent);
}

void GameManager::CreateMysteryBox(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(GetMysteryBoxControl().gameObject(), localPos, parent);
}

void GameManager::CreateHeart(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(GetHeartControl().gameObject(), localPos, parent);
}

void GameManager::CreateMagnet(glm::vec3 localPos, engine::Transform& parent) {
    PlaceOnStair(GetMagnetControl().gameObject(), localPos, parent);
}

void GameManager::CreateTextMesh(glm::vec3 worldPos, int bonusScore) {
    TextMeshController& text = GetTextMeshControl();
    text.gameObject().SetActive(true);
    text.transform().SetPosition(worldPos);
    text.SetScoreAndMoveUp(bonusScore, textMeshMovingUpSpeed);
}

void GameManager::CreateFadingStair(glm::vec3 worldPos) {
    FadingStairController& fading = GetFadingStairControl();
    fading.gameObject().SetActive(true);
    fading.transform().SetPosition(worldPos);
    fading.FadingGround(stairScaleUpFactor);
}

void GameManager::PlayBurst(engine::ParticleSystem& par, glm::vec3 worldPos) {
    par.gameObject().SetActive(true);
    par.transform().SetPosition(worldPos);
    StartRoutine(PlayerParticle(engine::Ref<engine::ParticleSystem>(par)));
}

void GameManager::CreateCoinExplodeEffect(glm::vec3 worldPos) {
    PlayBurst(GetCoinExplode(), worldPos);
}

void GameManager::CreateMysteryBoxExplodeEffect(glm::vec3 worldPos) {
    PlayBurst(GetMysteryExplode(), worldPos);
}

void GameManager::CreateBonusScoreExplodeEffect(glm::vec3 worldPos) {
    engine::ParticleSystem& par = GetBonusScoreExplode();
    par.gameObject().SetActive(true);
    par.transform().SetPosition(worldPos);
    // Turns the effect's local +z to point up.
    par.transform().SetEulerAngles(glm::vec3(270.0f, 0.0f, 0.0f));
    StartRoutine(PlayerParticle(engine::Ref<engine::ParticleSystem>(par)));
}

void GameManager::CreateHeartExplodeEffect(glm::vec3 worldPos) {
    PlayBurst(GetHeartExplode(), worldPos);
}

void GameManager::CreateMagnetExplodeEffect(glm::vec3 worldPos) {
    PlayBurst(GetMagnetExplode(), worldPos);
}

void GameManager::CreateCubeExplodeEffect(glm::vec3 worldPos) {
    PlayBurst(GetCubeExplode(), worldPos);
}

engine::Routine GameManager::PlayerParticle(engine::Ref<engine::ParticleSystem> par) {
    par->Play();
    co_await engine::WaitSeconds{par->StartLifetime()};
    if (engine::ParticleSystem* effect = par.Get()) {
        effect->gameObject().SetActive(false);
    }
}

}  // namespace game
