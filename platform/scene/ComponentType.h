#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class Component;
class FieldReader;
class GameObject;
class TemplateNode;

/// One designer value read from a template, ready to be written into each new
/// copy of a component (or of a plain struct held in one). Values are immutable
/// and shared between copies.
template <class Target>
class BasicFieldValue {
public:
    virtual ~BasicFieldValue() = default;
    /// True for values that name objects of the copy; they are set once the whole copy is built.
    virtual bool deferred() const { return false; }
    /// For deferred values: does what they name exist in the template under `root`?
    virtual bool Check(const TemplateNode& /*root*/, std::string& /*error*/) const { return true; }
    /// Writes the value into `target`; `copyRoot` is the root of the copy being built.
    virtual bool Apply(Target& target, GameObject& copyRoot) const = 0;
};

/// A designer field of a class: its name in templates and how to read it.
template <class Target>
struct BasicFieldSpec {
    std::string name;
    /// Reads one template value; empty (with the error recorded in the reader) when it does not fit.
    std::function<std::shared_ptr<const BasicFieldValue<Target>>(const FieldReader&)> read;
};

using FieldValue = BasicFieldValue<Component>;
using FieldSpec = BasicFieldSpec<Component>;

/// A registered component class: its type name in templates, how to make one, its fields.
class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();

    ComponentType(std::string name, Factory factory, std::vector<FieldSpec> fields)
        : name_(std::move(name)), factory_(factory), fields_(std::move(fields)) {}

    const std::string& name() const { return name_; }
    std::unique_ptr<Component> Create() const { return factory_(); }
    const std::vector<FieldSpec>& fields() const { return fields_; }
    const FieldSpec* FindField(std::string_view fieldName) const;

    /// Is this class C or derived from C? (Checked once on a scratch instance, then remembered.)
    template <class C>
    bool IsA() const {
        return Probe(typeid(C), [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; });
    }

private:
    bool Probe(const std::type_info& target, bool (*test)(const Component&)) const;

    std::string name_;
    Factory factory_;
    std::vector<FieldSpec> fields_;
    mutable std::unordered_map<std::type_index, bool> probes_;
};
