/*
 * Runs a particle emitter as a scene node. Loading parses a property list once per resolved path
 * and sizes a fixed pool; update then emits, ages and removes particles, and draw turns the live
 * ones into quads. The live particles are the first count_ slots of particles_, so adding and
 * removing them only moves that count and copies slots. emitterOrigin and birthToLocal form a
 * pair: one picks the space a birth point is kept in, the other maps it back, so their cases must
 * agree.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kUpdateKey = "particle_system_update";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Uniform in [-1, 1].
float spread() {
    return 2.0f * float(std::rand()) / float(RAND_MAX) - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

ParticleColor varied(const ParticleColor& base, const ParticleColor& variance) {
    // Braced initialisers evaluate left to right, so the four random draws happen in a fixed order
    // and a seeded run repeats.
    return {clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
            clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
}

// The texture beside the ".plist" file, else the name through the search paths. The name comes from
// the file, so it may only point below the resource root.
Texture* loadTexture(const std::string& plistName, const std::string& resolvedPlist,
                     const std::string& texture) {
    if (texture.empty()) return nullptr;
    namespace fs = std::filesystem;
    fs::path name(texture);
    // Joining an absolute path to a folder would discard the folder, so such names are refused
    // first.
    if (name.is_absolute()) return nullptr;
    Resources& resources = Resources::instance();
    // With root "/res", a list at "/res/fx/fire.plist" gives the folder "fx", and "a.png" is tried
    // as "fx/a.png". The result is empty when the list lies directly in the root or no relative
    // path can be formed; the folder in the requested name then serves.
    fs::path folder = fs::path(resolvedPlist).lexically_relative(resources.getRoot()).parent_path();
    if (folder.empty()) folder = fs::path(plistName).parent_path();
    std::string beside = (folder / name).lexically_normal().string();
    if (!folder.empty() && !resources.find(beside).empty()) return TextureCache::instance().load(beside);
    return TextureCache::instance().load(texture);
}

// Files parsed before, by resolved path; a refused file is remembered with its reason. Dropped when
// the director purges cached data.
struct ParsedFile {
    ParticleConfig config;
    std::string error;  // empty when the file was read
};

std::map<std::string, ParsedFile>& parsedFiles() {
    static std::map<std::string, ParsedFile> files;
    // The static initialiser registers the handler once, however often this function is called.
    static const int purgeHandler = Director::getInstance()->addPurgeHandler([] { files.clear(); });
    (void)purgeHandler;
    return files;
}

}  // namespace

bool ParticleSystem::init(const std::string& file) {
    std::string path = Resources::instance().resolve(file);
    std::vector<uint8_t> bytes;
    std::string error;
    auto& parsed = parsedFiles();
    auto known = parsed.find(path);
    // Missing and unreadable files are not stored, so a later call tries them again.
    if (path.empty()) {
        error = "not found";
    } else if (known == parsed.end() && !Resources::instance().read(file, bytes)) {
        error = "cannot be read";
    } else {
        if (known == parsed.end()) {
            ParsedFile entry;
            std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // An empty error marks a good entry, so a failed parse must leave some text here.
            if (!readParticleConfig(xml, entry.config, entry.error) && entry.error.empty())
                entry.error = "malformed";
            known = parsed.emplace(path, std::move(entry)).first;
        }
        error = known->second.error;
        if (error.empty() && init(known->second.config)) {
            // Runs after init(config), which fills config_. A null texture does not fail the load.
            texture_ = loadTexture(file, path, config_.textureFile);
            return true;
        }
    }
    std::fprintf(stderr, "ParticleSystem: %s: %s\n", file.c_str(), error.c_str());
    return false;
}

bool ParticleSystem::init(const ParticleConfig& config) {
    // Checked before anything is assigned, so a refused config leaves the emitter as it was. Zero
    // is accepted and emits nothing.
    if (config.maxParticles < 0 || config.maxParticles > ParticleConfig::kMaxParticlesLimit) return false;
    config_ = config;
    particles_.resize(std::size_t(config_.maxParticles));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on every entry, so an emitter that was cleaned up and added again still runs.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Setting count_ to zero is enough to kill the particles: their slots stay allocated and emit
// overwrites them.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

Vec2 ParticleSystem::emitterOrigin() const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return convertToWorldSpace({0, 0});
        case ParticlePositionType::Relative:
            return getPosition();
        case ParticlePositionType::Grouped:
            break;
    }
    return {};
}

// Inverse of the mapping in emitterOrigin, taken at draw time. For an unrotated, unscaled Free
// emitter, a birth at world x 100 seen after the emitter moved to 130 becomes -30, which keeps the
// particle in place while the emitter moves on.
AffineTransform ParticleSystem::birthToLocal(const VisitState& self) const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return self.transform.inverted();
        case ParticlePositionType::Relative:
            return getNodeToParentTransform().inverted();
        case ParticlePositionType::Grouped:
            break;
    }
    // Grouped particles keep no birth point: it is always the origin.
    return {0, 0, 0, 0, 0, 0};
}

// The caller must make sure count_ is below maxParticles. The slot may hold a dead particle's
// values; fields of the unused mode are left stale because advance reads only those of the current
// mode.
void ParticleSystem::emit(Vec2 birth) {
    const ParticleConfig& c = config_;
    Particle& p = particles_[std::size_t(count_++)];
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    // A particle with no life dies at its first update; its rates only need to be finite.
    float perSecond = p.timeToLive > 0 ? 1 / p.timeToLive : 0;
    p.birth = birth;
    p.position = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};

    p.color = varied(c.startColor, c.startColorVariance);
    ParticleColor end = varied(c.endColor, c.endColorVariance);
    p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                    (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // With the sentinel -1 the end size is this particle's own varied start size, so deltaSize is
    // 0 and the size stays constant.
    float endSize = c.endSize == ParticleConfig::kEndSizeEqualsStart
                        ? p.size
                        : std::max(0.0f, c.endSize + c.endSizeVariance * spread());
    p.deltaSize = (endSize - p.size) * perSecond;

    p.rotation = c.startSpin + c.startSpinVariance * spread();
    p.deltaRotation = (c.endSpin + c.endSpinVariance * spread() - p.rotation) * perSecond;

    float angle = (c.angle + c.angleVariance * spread()) * kRadiansPerDegree;
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVariance * spread();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    } else {
        p.radius = c.startRadius + c.startRadiusVariance * spread();
        float endRadius = c.endRadius + c.endRadiusVariance * spread();
        p.deltaRadius = (endRadius - p.radius) * perSecond;
        p.angle = angle;
        // Held in radians per second despite the field's name: 90 degrees becomes about 1.57.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * kRadiansPerDegree;
        // Replaces the random source offset set above. The minus signs put angle 0 on the left:
        // radius 50 gives (-50, 0).
        p.position = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        float length = p.position.length();
        // A particle exactly at its birth point has no outward direction; the zero vector avoids
        // dividing by zero and leaves only gravity acting.
        Vec2 radial = length > 0 ? p.position / length : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        p.velocity += (radial * p.radialAccel + tangential + config_.gravity) * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
               clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    float rate = config_.emissionRate();
    // A zero rate, from no life or an empty pool, must not reach the division below.
    if (active_ && rate > 0) {
        float interval = 1 / rate;
        // Time is not saved up while the pool is full, otherwise freed slots would be refilled in
        // a burst.
        if (count_ < config_.maxParticles) emitCounter_ += dt;
        Vec2 birth = emitterOrigin();
        // With 100 particles and a life of 2 s the interval is 0.02 s. At 60 frames a second the
        // counter reaches 0.0167 and emits nothing, then 0.0333 and emits one, carrying 0.0133
        // over. The small tolerance keeps rounding from delaying a particle that is due.
        while (count_ < config_.maxParticles && emitCounter_ + 1e-6f >= interval) {
            emit(birth);
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Tested after emission, so particles due in the final frame are still born. A negative
        // duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    // Newborn particles are aged here too, so one with no life is gone before it can be drawn.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[std::size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last live particle fills the gap, and i stays put so that the moved one is aged
            // in this pass as well.
            p = particles_[std::size_t(--count_)];
        }
    }
    // Kept last because removal may release the emitter.
    if (autoRemove_ && !active_ && count_ == 0) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const VisitState& self) {
    // Matches kCorner index by index; the bottom corners take v = 1 because v runs down the
    // picture.
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr Vec2 kCorner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    BlendMode blend = config_.isAdditive() ? BlendMode::Additive : BlendMode::Normal;
    AffineTransform toLocal = birthToLocal(self);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[std::size_t(i)];
        Vec2 center = p.position + toLocal.apply(p.birth);
        // Spin turns clockwise, as node rotation does.
        float rad = p.rotation * kRadiansPerDegree, c = std::cos(rad), s = std::sin(rad);
        Vec2 world[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 corner = kCorner[k] * p.size;
            // At 90 degrees the corner (0.5, 0.5) goes to (0.5, -0.5).
            world[k] = self.transform.apply(center +
                                            Vec2(corner.x * c + corner.y * s, -corner.x * s + corner.y * c));
        }
        // Particle channels are clamped to 0..1, so they only scale the node's colour down: 0.5 of
        // 255 rounds to 128. Opacity is a fraction, hence the extra 255 for alpha.
        Color4B color{uint8_t(std::lround(p.color.r * self.color.r)),
                      uint8_t(std::lround(p.color.g * self.color.g)),
                      uint8_t(std::lround(p.color.b * self.color.b)),
                      uint8_t(std::lround(p.color.a * self.opacity * 255))};
        renderer.drawQuad(texture_.get(), world, kUv, color, blend);
    }
}

}  // namespace engine
